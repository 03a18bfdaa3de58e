; The install, as the plan says, in an order that an ended setup cannot spoil: the
; uninstaller first, then the entry that names the module, then the module, and only
; then the earlier copies go. Everything it replaces or removes is kept first in the
; setup's temporary folder, and a step that fails puts everything back.

; The tools' files that the install writes.
!macro EACH_TOOL_FILE command
  ${command} "${KELVANE_CHECK_FILE}"
  ${command} "${KELVANE_GUIDE_FILE}"
  ${command} "${KELVANE_UNINSTALLER}"
!macroend

!macro KEEP_TOOL_FILE name
  ${If} ${FileExists} "$ToolsDir\${name}"
    CopyFiles /SILENT "$ToolsDir\${name}" "${KEPT}\tools"
  ${EndIf}
!macroend

!macro PUT_BACK_TOOL_FILE name
  ${If} ${FileExists} "${KEPT}\tools\${name}"
    !insertmacro PLACE "${KEPT}\tools\${name}" "$ToolsDir\${name}"
  ${Else}
    Delete "$ToolsDir\${name}"
  ${EndIf}
!macroend

; Keeps the values of HKLM\subkey (strings and numbers) in a file, one "kind|name|value"
; a line; no file when the key does not exist.
; Usage: Push subkey; Push file; Call KeepKey
Function KeepKey
  Exch $1
  Exch
  Exch $0
  Push $2
  Push $3
  Push $4
  Push $5
  ClearErrors
  EnumRegKey $2 HKLM $0 0
  ${IfNot} ${Errors}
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

; Before anything changes: the tools' files, the module that the new one replaces,
; the uninstall entry and the first-logon step.
Function KeepEarlierState
  CreateDirectory "${KEPT}\tools"
  CreateDirectory "${KEPT}\copies"
  !insertmacro EACH_TOOL_FILE "!insertmacro KEEP_TOOL_FILE"
  ${If} ${FileExists} $ModuleFile
    CopyFiles /SILENT $ModuleFile "${KEPT}"
  ${EndIf}
  Push "${KELVANE_UNINSTALL_KEY}"
  Push "${KEPT}\uninstall.txt"
  Call KeepKey
  Push "${KELVANE_ACTIVE_SETUP_KEY}"
  Push "${KEPT}\active-setup.txt"
  Call KeepKey
  FileOpen $0 "${REMOVED_LIST}" w
  FileWriteUTF16LE /BOM $0 ""
  FileClose $0
FunctionEnd

; Reads the next removed copy from the open list: its number in $2 and its path in
; $3; $2 is "" at the end.
!macro NEXT_REMOVED_COPY handle
  ClearErrors
  FileReadUTF16LE ${handle} $3
  ${If} ${Errors}
    StrCpy $2 ""
  ${Else}
    ${TrimNewLines} $3 $3
    ${WordFind} $3 "|" "+1" $2
    ${WordFind} $3 "|" "+1}" $3
  ${EndIf}
!macroend

; Removes the plan's earlier copies, each kept first and listed in the details.
; Pushes 1 when all are gone, 0 at the first that cannot be kept or removed.
Function RemoveEarlierCopies
  Push $0
  Push $1
  Push $4
  Push $R8
  Push $R9
  StrCpy $1 1
  FileOpen $0 "${REMOVED_LIST}" a
  StrCpy $R9 1
  ${Do}
    !insertmacro PLAN_ITEM Copies
    ${If} $R8 == ""
      ${Break}
    ${EndIf}
    CreateDirectory "${KEPT}\copies\$R9"
    ClearErrors
    CopyFiles /SILENT $R8 "${KEPT}\copies\$R9"
    ${GetFileName} $R8 $4
    ${If} ${Errors}
    ${OrIfNot} ${FileExists} "${KEPT}\copies\$R9\$4"
      !insertmacro DETAIL_PATH "Could not read the earlier copy:" $R8
      StrCpy $1 0
      ${Break}
    ${EndIf}
    ClearErrors
    !insertmacro REMOVE $R8
    ${If} ${Errors}
      !insertmacro DETAIL_PATH "Could not remove the earlier copy:" $R8
      StrCpy $1 0
      ${Break}
    ${EndIf}
    FileWriteUTF16LE $0 "$R9|$R8$\r$\n"
    !insertmacro DETAIL_PATH "Removed the earlier copy:" $R8
    IntOp $R9 $R9 + 1
  ${Loop}
  FileClose $0
  StrCpy $0 $1
  Pop $R9
  Pop $R8
  Pop $4
  Pop $1
  Exch $0
FunctionEnd

; Once the new module is in place: the folders of the setup's own name that the
; removed copies leave empty go too.
Function ForgetEarlierCopies
  Push $0
  Push $1
  Push $2
  Push $3
  FileOpen $0 "${REMOVED_LIST}" r
  ${Do}
    !insertmacro NEXT_REMOVED_COPY $0
    ${If} $2 == ""
      ${Break}
    ${EndIf}
    ${GetParent} $3 $1
    ${GetFileName} $1 $2
    ${If} $2 == "${KELVANE_PLUGIN_SUBFOLDER}"
      RMDir $1
    ${EndIf}
  ${Loop}
  FileClose $0
  Pop $3
  Pop $2
  Pop $1
  Pop $0
FunctionEnd

; Removes what the install wrote and puts back everything it replaced or removed.
Function PutBackEarlierState
  Push $0
  Push $1
  Push $2
  Push $3
  Push $4
  SetDetailsPrint none
  ${If} ${FileExists} "${KEPT}\$Module"
    !insertmacro PLACE "${KEPT}\$Module" $ModuleFile
  ${Else}
    Delete $ModuleFile
  ${EndIf}
  RMDir $ModuleFolder
  ReadINIStr $0 "${PLAN}" Plan PluginFolder
  ReadINIStr $1 "${PLAN}" Plan MakesFolder
  !insertmacro REMOVE_MADE_FOLDERS $0 $1
  FileOpen $0 "${REMOVED_LIST}" r
  ${Do}
    !insertmacro NEXT_REMOVED_COPY $0
    ${If} $2 == ""
      ${Break}
    ${EndIf}
    ${GetParent} $3 $1
    ${GetFileName} $3 $4
    CreateDirectory $1
    !insertmacro PLACE "${KEPT}\copies\$2\$4" $3
    !insertmacro DETAIL_PATH "Put back the earlier copy:" $3
  ${Loop}
  FileClose $0
  !insertmacro EACH_TOOL_FILE "!insertmacro PUT_BACK_TOOL_FILE"
  RMDir $ToolsDir
  Push "${KELVANE_UNINSTALL_KEY}"
  Push "${KEPT}\uninstall.txt"
  Call PutBackKey
  Push "${KELVANE_ACTIVE_SETUP_KEY}"
  Push "${KEPT}\active-setup.txt"
  Call PutBackKey
  Pop $4
  Pop $3
  Pop $2
  Pop $1
  Pop $0
FunctionEnd

; Stops a failed install: everything back, the details and the last pages say so.
!macro FAIL_INSTALL text
  !insertmacro DETAIL "${text}"
  Call PutBackEarlierState
  !insertmacro DETAIL "Nothing was installed, and every earlier file and key is back in its place."
  Abort
!macroend

Section Install
  ; Any way out before the end is a file or key that could not be written or removed.
  SetErrorLevel ${SETUP_FILE_ERROR}
  SetDetailsPrint none
  Call PlanDetails
  Call KeepEarlierState

  ; The uninstaller first, so that whatever follows can be removed again.
  ClearErrors
  CreateDirectory $ToolsDir
  WriteUninstaller "${PAYLOAD}\${KELVANE_UNINSTALLER}"
  !insertmacro PLACE "${PAYLOAD}\${KELVANE_UNINSTALLER}" "$ToolsDir\${KELVANE_UNINSTALLER}"
  ${If} ${Errors}
    !insertmacro FAIL_INSTALL "Could not write the uninstaller into $ToolsDir."
  ${EndIf}
  ; The entry that lets the uninstaller find the module, before the module.
  Call WriteUninstallEntry
  ${If} ${Errors}
    !insertmacro FAIL_INSTALL "Could not write the uninstall entry in the registry."
  ${EndIf}
  ClearErrors
  CreateDirectory $ModuleFolder
  !insertmacro PLACE "${PAYLOAD}\$Module" $ModuleFile
  ${If} ${Errors}
    !insertmacro DETAIL_PATH "Could not write the module:" $ModuleFile
    !insertmacro FAIL_INSTALL "(the folder cannot be written, or the file there is held open)"
  ${EndIf}
  !insertmacro DETAIL_PATH "Installed the plug-in:" $ModuleFile
  Call RemoveEarlierCopies
  Pop $0
  ${If} $0 = 0
    !insertmacro FAIL_INSTALL "An earlier copy could not be kept or removed."
  ${EndIf}
  Push Leftovers
  Call RemoveEach
  Pop $0

  ; The tools whose installed file differs from the setup's.
  StrCpy $R9 1
  ${Do}
    !insertmacro PLAN_ITEM Tools
    ${If} $R8 == ""
      ${Break}
    ${EndIf}
    ClearErrors
    !insertmacro PLACE "${PAYLOAD}\$R8" "$ToolsDir\$R8"
    ${If} ${Errors}
      !insertmacro DETAIL_PATH "Could not write (it is held open, or read-only):" "$ToolsDir\$R8"
      !insertmacro FAIL_INSTALL "Close the program that holds it, then run the setup again."
    ${EndIf}
    IntOp $R9 $R9 + 1
  ${Loop}
  !insertmacro DETAIL "Installed ${KELVANE_CHECK_FILE}, ${KELVANE_GUIDE_FILE} and ${KELVANE_UNINSTALLER} in"
  !insertmacro DETAIL "    $ToolsDir"
  ClearErrors
  Call RegisterFirstLogon
  ${If} ${Errors}
    !insertmacro FAIL_INSTALL "Could not write the first-logon step in the registry."
  ${EndIf}
  Call WriteEstimatedSize

  ; Done: what the earlier install leaves behind goes.
  Call ForgetEarlierCopies
  ReadINIStr $0 "${PLAN}" Plan EarlierFolder
  ReadINIStr $1 "${PLAN}" Plan EarlierFolderMade
  ${If} $0 != ""
    RMDir "$0\${KELVANE_PLUGIN_SUBFOLDER}"
    !insertmacro REMOVE_MADE_FOLDERS $0 $1
  ${EndIf}
  Call WriteSettings
  ; NSIS's own last line ("Completed") in the status and the list.
  SetDetailsPrint both
SectionEnd
