; The copies of the plug-in that the host would load besides the one about to be
; installed, from an earlier install or copied by hand. They are looked for only where
; a host loads plug-ins, and nothing else is ever removed:
; - the shared plug-in folder and every registered installation's plug-in folders,
;   with their subfolders, since the host scans them whole;
; - the module that the earlier install recorded;
; - the chosen plug-in folder's own subfolder for the module.
; A file counts as a copy when the check program (--is-copy) says so from its About
; text, as its own search does, whatever the file is named. Each is kept in the
; setup's temporary folder before it is removed, so that a setup that fails later
; puts every one back.

!define COPIES_LIST "$PLUGINSDIR\copies.txt"
!define REMOVED_LIST "$PLUGINSDIR\removed.txt"
!define REMOVED_FOLDER "$PLUGINSDIR\removed"

Var CopiesFile

; Locate's callback, and for the recorded module: lists $R9 when it is a copy.
Function ListWhenCopy
  Push $0
  nsExec::Exec '"$PLUGINSDIR\${KELVANE_CHECK_FILE}" --is-copy "$R9"'
  Pop $0
  ${If} $0 == 0
    FileWriteUTF16LE $CopiesFile "$R9$\r$\n"
  ${EndIf}
  Pop $0
  Push continue
FunctionEnd

; Lists the copies in a folder and all its subfolders.
; Usage: Push folder; Call ListCopiesIn
Function ListCopiesIn
  Exch $0
  ${If} $0 != ""
  ${AndIf} ${FileExists} "$0\*.*"
    ${Locate} $0 "/L=F /M=*${KELVANE_MODULE_SUFFIX}" ListWhenCopy
  ${EndIf}
  Pop $0
FunctionEnd

; Writes the list of copies (COPIES_LIST, one path a line; a copy may appear twice).
; The check program must be in $PLUGINSDIR.
Function ListEarlierCopies
  Push $0
  Push $1
  Push $2
  Push $R9
  FileOpen $CopiesFile "${COPIES_LIST}" w
  FileWriteUTF16LE /BOM $CopiesFile ""
  Push "$COMMONFILES64\${KELVANE_SHARED_PLUGIN_FOLDER}"
  Call ListCopiesIn
  StrCpy $1 0
  ${Do}
    EnumRegKey $0 HKLM "${KELVANE_HOST_REGISTRY_KEY}" $1
    ${If} $0 == ""
      ${Break}
    ${EndIf}
    Push $0
    Push PluginPath
    Call HostValue
    Call ListCopiesIn
    Push $0
    Push ApplicationPath
    Call HostValue
    Pop $2
    ${If} $2 != ""
      Push "$2\${KELVANE_HOST_PLUGINS_FOLDER}"
      Call ListCopiesIn
    ${EndIf}
    IntOp $1 $1 + 1
  ${Loop}
  ReadRegStr $R9 HKLM "${KELVANE_UNINSTALL_KEY}" PluginModule
  ${If} $R9 != ""
  ${AndIf} ${FileExists} $R9
    Call ListWhenCopy
    Pop $0
  ${EndIf}
  Push $ModuleDir
  Call ListCopiesIn
  FileClose $CopiesFile
  Pop $R9
  Pop $2
  Pop $1
  Pop $0
FunctionEnd

; Removes the listed copies, each kept first, and lists each in the details. When one
; cannot be kept or removed, those removed are put back. Pushes 1 when all are gone,
; else 0.
Function RemoveEarlierCopies
  Push $0
  Push $1
  Push $2
  Push $3
  Push $4
  Push $5
  StrCpy $5 1
  StrCpy $2 0
  CreateDirectory "${REMOVED_FOLDER}"
  FileOpen $1 "${REMOVED_LIST}" w
  FileWriteUTF16LE /BOM $1 ""
  FileOpen $0 "${COPIES_LIST}" r
  ${Do}
    ClearErrors
    FileReadUTF16LE $0 $3
    ${If} ${Errors}
      ${Break}
    ${EndIf}
    ${TrimNewLines} $3 $3
    ${If} $3 == ""
    ${OrIfNot} ${FileExists} $3
      ${Continue}
    ${EndIf}
    IntOp $2 $2 + 1
    CreateDirectory "${REMOVED_FOLDER}\$2"
    ClearErrors
    CopyFiles /SILENT $3 "${REMOVED_FOLDER}\$2"
    ${GetFileName} $3 $4
    ${If} ${Errors}
    ${OrIfNot} ${FileExists} "${REMOVED_FOLDER}\$2\$4"
      !insertmacro DETAIL_PATH "Could not read the earlier copy:" $3
      StrCpy $5 0
      ${Break}
    ${EndIf}
    Delete $3
    ${If} ${FileExists} $3
      !insertmacro DETAIL_PATH "Could not remove the earlier copy:" $3
      StrCpy $5 0
      ${Break}
    ${EndIf}
    FileWriteUTF16LE $1 "$2|$3$\r$\n"
    !insertmacro DETAIL_PATH "Removed the earlier copy:" $3
  ${Loop}
  FileClose $0
  FileClose $1
  ${If} $5 = 0
    Call PutBackEarlierCopies
  ${EndIf}
  StrCpy $0 $5
  Pop $5
  Pop $4
  Pop $3
  Pop $2
  Pop $1
  Exch $0
FunctionEnd

; Reads the next removed copy: its number in $2 and its path in $3; $2 is "" at the end.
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

; Puts every removed copy back where it was.
Function PutBackEarlierCopies
  Push $0
  Push $1
  Push $2
  Push $3
  Push $4
  FileOpen $0 "${REMOVED_LIST}" r
  ${Do}
    !insertmacro NEXT_REMOVED_COPY $0
    ${If} $2 == ""
      ${Break}
    ${EndIf}
    ${GetParent} $3 $1
    ${GetFileName} $3 $4
    CreateDirectory $1
    CopyFiles /SILENT "${REMOVED_FOLDER}\$2\$4" $1
    !insertmacro DETAIL_PATH "Put back the earlier copy:" $3
  ${Loop}
  FileClose $0
  Pop $4
  Pop $3
  Pop $2
  Pop $1
  Pop $0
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
