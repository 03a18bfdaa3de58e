; What an install replaces besides the earlier copies of the module: the files in the
; tools' folder, the uninstall entry and the first-logon step. They are kept in the
; setup's temporary folder before anything changes, and put back when a later step
; fails, so that a failed setup leaves the computer as it found it.

!define EARLIER_TOOLS "$PLUGINSDIR\tools"
!define EARLIER_KEYS "$PLUGINSDIR\keys"
!define KEY_READ_64 0x20119
!define HKEY_LOCAL_MACHINE 0x80000002

; Keeps the values of HKLM\subkey (strings and numbers) in a file, one
; "kind|name|value" a line; no file when the key does not exist.
; Usage: Push subkey; Push file; Call KeepKey
Function KeepKey
  Exch $1
  Exch
  Exch $0
  Push $2
  Push $3
  Push $4
  Push $5
  System::Call 'advapi32::RegOpenKeyExW(p ${HKEY_LOCAL_MACHINE}, w r0, i 0, i ${KEY_READ_64}, *p .r4) i .r2'
  ${If} $2 = 0
    System::Call 'advapi32::RegCloseKey(p r4)'
    FileOpen $5 $1 w
    FileWriteUTF16LE /BOM $5 ""
    StrCpy $2 0
    ${Do}
      ClearErrors
      EnumRegValue $3 HKLM $0 $2
      ${If} ${Errors}
        ${Break}
      ${EndIf}
      IntOp $2 $2 + 1
      ClearErrors
      ReadRegStr $4 HKLM $0 $3
      ${If} ${Errors}
        ReadRegDWORD $4 HKLM $0 $3
        FileWriteUTF16LE $5 "d|$3|$4$\r$\n"
      ${Else}
        FileWriteUTF16LE $5 "s|$3|$4$\r$\n"
      ${EndIf}
    ${Loop}
    FileClose $5
  ${EndIf}
  Pop $5
  Pop $4
  Pop $3
  Pop $2
  Pop $1
  Pop $0
FunctionEnd

; Makes HKLM\subkey again as KeepKey found it.
; Usage: Push subkey; Push file; Call PutBackKey
Function PutBackKey
  Exch $1
  Exch
  Exch $0
  Push $2
  Push $3
  Push $4
  Push $5
  Push $6
  DeleteRegKey HKLM $0
  ${If} ${FileExists} $1
    FileOpen $5 $1 r
    ${Do}
      ClearErrors
      FileReadUTF16LE $5 $2
      ${If} ${Errors}
        ${Break}
      ${EndIf}
      ${TrimNewLines} $2 $2
      ; kind|name|value; the default value has an empty name.
      StrCpy $3 $2 1
      StrCpy $2 $2 "" 2
      StrCpy $4 0
      ${Do}
        StrCpy $6 $2 1 $4
        ${If} $6 == "|"
        ${OrIf} $6 == ""
          ${Break}
        ${EndIf}
        IntOp $4 $4 + 1
      ${Loop}
      IntOp $6 $4 + 1
      ${If} $4 = 0
        StrCpy $4 ""
      ${Else}
        StrCpy $4 $2 $4
      ${EndIf}
      StrCpy $2 $2 "" $6
      ${If} $3 == d
        WriteRegDWORD HKLM $0 $4 $2
      ${Else}
        WriteRegStr HKLM $0 $4 $2
      ${EndIf}
    ${Loop}
    FileClose $5
  ${EndIf}
  Pop $6
  Pop $5
  Pop $4
  Pop $3
  Pop $2
  Pop $1
  Pop $0
FunctionEnd

; The tools' files that the install writes.
!macro EACH_TOOL_FILE command
  ${command} "${KELVANE_CHECK_FILE}"
  ${command} "INSTALL.txt"
  ${command} "${KELVANE_UNINSTALLER}"
!macroend

!macro KEEP_TOOL_FILE name
  ${If} ${FileExists} "$ToolsDir\${name}"
    CopyFiles /SILENT "$ToolsDir\${name}" "${EARLIER_TOOLS}"
  ${EndIf}
!macroend

!macro PUT_BACK_TOOL_FILE name
  Delete "$ToolsDir\${name}"
  ${If} ${FileExists} "${EARLIER_TOOLS}\${name}"
    CopyFiles /SILENT "${EARLIER_TOOLS}\${name}" $ToolsDir
  ${EndIf}
!macroend

Function KeepEarlierState
  CreateDirectory "${EARLIER_TOOLS}"
  CreateDirectory "${EARLIER_KEYS}"
  !insertmacro EACH_TOOL_FILE "!insertmacro KEEP_TOOL_FILE"
  Push "${KELVANE_UNINSTALL_KEY}"
  Push "${EARLIER_KEYS}\uninstall.txt"
  Call KeepKey
  Push "${KELVANE_ACTIVE_SETUP_KEY}"
  Push "${EARLIER_KEYS}\active-setup.txt"
  Call KeepKey
FunctionEnd

; Removes what the install wrote and puts back the earlier copies, tools and keys.
Function PutBackEarlierState
  SetOutPath $TEMP
  Delete "$ModuleDir\$Module${KELVANE_MODULE_SUFFIX}"
  RMDir $ModuleDir
  !insertmacro REMOVE_MADE_FOLDERS $INSTDIR $MadeNow
  Call PutBackEarlierCopies
  !insertmacro EACH_TOOL_FILE "!insertmacro PUT_BACK_TOOL_FILE"
  RMDir $ToolsDir
  Push "${KELVANE_UNINSTALL_KEY}"
  Push "${EARLIER_KEYS}\uninstall.txt"
  Call PutBackKey
  Push "${KELVANE_ACTIVE_SETUP_KEY}"
  Push "${EARLIER_KEYS}\active-setup.txt"
  Call PutBackKey
FunctionEnd
