; Whether the host runs, and asking the user to close it. NSIS has no process list of
; its own: the ToolHelp snapshot of kernel32, through the System plug-in, gives every
; process's file name, here and under Wine alike.

; PROCESSENTRY32W as the 64-bit setup sees it: dwSize, cntUsage, th32ProcessID, 4 bytes
; of alignment, th32DefaultHeapID (pointer-sized), th32ModuleID, cntThreads,
; th32ParentProcessID, pcPriClassBase, dwFlags, szExeFile[260], 4 bytes of tail padding.
!define PROCESS_ENTRY_SIZE 568
!define PROCESS_ENTRY "i, i, i, &v4, p, i, i, i, i, i, &w260"
!define TH32CS_SNAPPROCESS 2

!macro KELVANE_HOST_PROCESS_FUNCTIONS un
; Pushes 1 when a process of the host's file name runs (in any letter case), else 0.
Function ${un}HostIsRunning
  Push $0
  Push $1
  Push $2
  Push $3
  StrCpy $3 0
  System::Call 'kernel32::CreateToolhelp32Snapshot(i ${TH32CS_SNAPPROCESS}, i 0) p .r0'
  ${If} $0 P<> -1
    System::Alloc ${PROCESS_ENTRY_SIZE}
    Pop $1
    System::Call '*$1(i ${PROCESS_ENTRY_SIZE})'
    System::Call 'kernel32::Process32FirstW(p r0, p r1) i .r2'
    ${DoWhile} $2 <> 0
      System::Call '*$1(${PROCESS_ENTRY} .r2)'
      ${If} $2 == "${KELVANE_HOST_PROCESS}"
        StrCpy $3 1
        ${Break}
      ${EndIf}
      System::Call 'kernel32::Process32NextW(p r0, p r1) i .r2'
    ${Loop}
    System::Free $1
    System::Call 'kernel32::CloseHandle(p r0)'
  ${EndIf}
  StrCpy $0 $3
  Pop $3
  Pop $2
  Pop $1
  Exch $0
FunctionEnd

; While the host runs, asks to close it and try again. Cancel, and every silent run
; that finds the host, ends here with EXIT_HOST_RUNNING before anything is changed.
Function ${un}WaitForHostToClose
  Push $0
  check:
    Call ${un}HostIsRunning
    Pop $0
    StrCmp $0 0 closed
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
      "${KELVANE_HOST_NAME} is running ($\"${KELVANE_HOST_PROCESS}$\").$\r$\n$\r$\nSave your work, quit ${KELVANE_HOST_NAME}, then choose Retry." \
      /SD IDCANCEL IDRETRY check
    SetErrorLevel ${EXIT_HOST_RUNNING}
    Quit
  closed:
  Pop $0
FunctionEnd
!macroend
