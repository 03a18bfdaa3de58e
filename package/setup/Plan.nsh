; Asking the planner. The check program, unpacked into the setup's temporary folder,
; decides everything the setup and the uninstaller do (--plan-for-setup): it reads a
; request (the command line and the pages' choices) and writes the plan, an INI file
; that this script reads with ReadINIStr. Every rule lives there, with its tests;
; here are only the pages and the carrying out.

!define PLAN "$PLUGINSDIR\plan.ini"
!define REQUEST "$PLUGINSDIR\request.txt"
!define PAYLOAD "$PLUGINSDIR\payload"

; The choices the pages made, which stand before the command line's options.
Var ChosenPluginFolder
Var ChosenGeneration
Var ChosenApplicationFolder
Var ChosenDowngrade

; One setup or uninstaller of the plug-in at a time, on the whole computer: a second
; one waits while its user retries, or ends with SETUP_BUSY, before it changes or even
; reads anything. The lock is the process's own and goes when it ends, however it ends.
!macro KELVANE_ONE_AT_A_TIME_FUNCTION un
Function ${un}OneAtATime
  Push $0
  Push $1
  retry:
    System::Call 'kernel32::CreateMutexW(p 0, i 1, w "Global\${KELVANE_SETUP_KEY}") p .r0 ?e'
    Pop $1
    ${If} $1 = ${ERROR_ALREADY_EXISTS}
      System::Call 'kernel32::CloseHandle(p r0)'
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
        "Another setup or uninstaller of the ${KELVANE_PRODUCT} is running. Let it finish, then choose Retry. Nothing was changed." \
        /SD IDCANCEL IDRETRY retry
      SetErrorLevel ${SETUP_BUSY}
      Quit
    ${EndIf}
  Pop $1
  Pop $0
FunctionEnd
!macroend
!define ERROR_ALREADY_EXISTS 183

; Writes the request and asks the planner; quits with SETUP_FILE_ERROR when it cannot.
!macro KELVANE_PLAN_FUNCTION un action
Function ${un}Plan
  Push $0
  Push $1
  FileOpen $0 "${REQUEST}" w
  FileWriteUTF16LE /BOM $0 "Action=${action}$\r$\n"
  ; NSIS cuts /D= off its own copy of the command line: the system's is whole.
  System::Call 'kernel32::GetCommandLineW() w .r1'
  FileWriteUTF16LE $0 "CommandLine=$1$\r$\n"
  FileWriteUTF16LE $0 "Payload=${PAYLOAD}$\r$\n"
  !if "${action}" == uninstall
    ; The uninstaller's own folder, as the uninstall entry must name it.
    FileWriteUTF16LE $0 "UninstallerFolder=$INSTDIR$\r$\n"
  !endif
  ${If} $ChosenPluginFolder != ""
    FileWriteUTF16LE $0 "PluginFolder=$ChosenPluginFolder$\r$\n"
  ${EndIf}
  ${If} $ChosenGeneration != ""
    FileWriteUTF16LE $0 "Generation=$ChosenGeneration$\r$\n"
  ${EndIf}
  ${If} $ChosenApplicationFolder != ""
    FileWriteUTF16LE $0 "ApplicationFolder=$ChosenApplicationFolder$\r$\n"
  ${EndIf}
  ${If} $ChosenDowngrade == 1
    FileWriteUTF16LE $0 "Downgrade=1$\r$\n"
  ${EndIf}
  FileClose $0
  Delete "${PLAN}"
  nsExec::ExecToStack '"${PAYLOAD}\${KELVANE_CHECK_FILE}" --plan-for-setup "${REQUEST}" "${PLAN}"'
  Pop $0
  Pop $1
  ${IfNot} ${FileExists} "${PLAN}"
    MessageBox MB_OK|MB_ICONSTOP "The setup cannot decide what to do: ${KELVANE_CHECK_FILE} ended with $0.$\r$\n$\r$\n$1" /SD IDOK
    SetErrorLevel ${SETUP_FILE_ERROR}
    Quit
  ${EndIf}
  Pop $1
  Pop $0
FunctionEnd
!macroend

; Where the plan stops at a point of the pages (a section of the plan: Start,
; PluginFolderPage, ApplicationFolderPage, Files): shows why, unless silent, and pushes
; the exit code, 0 when it goes on.
!macro KELVANE_STOP_FUNCTION un
Function ${un}StopAt
  Exch $0
  Push $1
  ReadINIStr $1 "${PLAN}" $0 Message
  ReadINIStr $0 "${PLAN}" $0 Exit
  ${If} $0 != 0
    MessageBox MB_OK|MB_ICONEXCLAMATION "$1" /SD IDOK
  ${EndIf}
  Pop $1
  Exch $0
FunctionEnd
!macroend

; For the lists of the plan: reads number $R9 of section into $R8, "" after the last.
!macro PLAN_ITEM section
  ClearErrors
  ReadINIStr $R8 "${PLAN}" ${section} $R9
!macroend

; The details list holds the setup's own lines only: NSIS's own are kept out with
; SetDetailsPrint none, which stays in force around every command.
!macro DETAIL text
  SetDetailsPrint listonly
  DetailPrint "${text}"
  SetDetailsPrint none
!macroend

; The plan's lines for the details ([Details]).
!macro KELVANE_PLAN_DETAILS_FUNCTION un
Function ${un}PlanDetails
  Push $R8
  Push $R9
  StrCpy $R9 1
  ${Do}
    !insertmacro PLAN_ITEM Details
    ${If} $R8 == ""
      ${Break}
    ${EndIf}
    !insertmacro DETAIL "$R8"
    IntOp $R9 $R9 + 1
  ${Loop}
  Pop $R9
  Pop $R8
FunctionEnd
!macroend
