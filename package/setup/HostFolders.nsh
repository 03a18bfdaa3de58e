; The folders where the host looks for plug-ins: the shared one below Common Files,
; which every recent generation reads, and for each installation registered under
; HKLM\SOFTWARE\Adobe\Photoshop (64-bit view, one subkey per generation) its
; PluginPath and the Plug-ins folder of its ApplicationPath. Each of the two is a
; value of the generation's key or the default value of a subkey of that name.

Var CopyRemovalFailed

; Usage: Push generation; Push value name; Call HostValue; Pop value ("" when absent)
Function HostValue
  Exch $1
  Exch
  Exch $0
  Push $2
  ReadRegStr $2 HKLM "${KELVANE_HOST_REGISTRY_KEY}\$0" "$1"
  ${If} $2 == ""
    ReadRegStr $2 HKLM "${KELVANE_HOST_REGISTRY_KEY}\$0\$1" ""
  ${EndIf}
  Push $2
  Call TrimTrailingBackslash
  Pop $1
  Pop $2
  Pop $0
  Exch $1
FunctionEnd

; The plug-in folder that an installation names: its PluginPath, else the Plug-ins
; folder of its ApplicationPath; "" when it names neither.
; Usage: Push generation; Call HostPluginFolder; Pop folder
Function HostPluginFolder
  Exch $0
  Push $1
  Push $0
  Push PluginPath
  Call HostValue
  Pop $1
  ${If} $1 == ""
    Push $0
    Push ApplicationPath
    Call HostValue
    Pop $1
    ${If} $1 != ""
      StrCpy $1 "$1\${KELVANE_HOST_PLUGINS_FOLDER}"
    ${EndIf}
  ${EndIf}
  StrCpy $0 $1
  Pop $1
  Exch $0
FunctionEnd

; Locate's callback: removes one copy of a module and lists it in the details
; (Locate shows only the status line while it searches; that is restored after).
Function RemoveFoundCopy
  Push $0
  SetDetailsPrint both
  Delete $R9
  ${If} ${FileExists} $R9
    DetailPrint "Could not remove the earlier copy $R9"
    StrCpy $CopyRemovalFailed 1
  ${Else}
    DetailPrint "Removed the earlier copy $R9"
    ; Its folder goes too when it is the setup's own and now empty.
    ${GetFileName} $R8 $0
    ${If} $0 == "${KELVANE_PLUGIN_SUBFOLDER}"
      RMDir $R8
    ${EndIf}
  ${EndIf}
  SetDetailsPrint textonly
  Pop $0
  Push continue
FunctionEnd

; Removes every copy of either module in the folder and all its subfolders.
; Usage: Push folder; Call RemoveCopiesIn
Function RemoveCopiesIn
  Exch $0
  ${If} $0 != ""
  ${AndIf} ${FileExists} "$0\*.*"
    ${Locate} $0 "/L=F /M=${KELVANE_EARLIER_MODULE}.8be" RemoveFoundCopy
    ${Locate} $0 "/L=F /M=${KELVANE_LATER_MODULE}.8be" RemoveFoundCopy
  ${EndIf}
  Pop $0
FunctionEnd

; Removes the copies of both modules that the host could load besides the one about
; to be installed, from an earlier install or copied by hand: in the shared folder,
; in every registered installation's folders, in the chosen folder and where an
; earlier version of this setup put its module. Sets CopyRemovalFailed when one stays.
Function RemoveEarlierCopies
  Push $0
  Push $1
  Push $2
  StrCpy $CopyRemovalFailed 0
  Push "$COMMONFILES64\${KELVANE_SHARED_PLUGIN_FOLDER}"
  Call RemoveCopiesIn
  Push $INSTDIR
  Call RemoveCopiesIn
  ReadRegStr $0 HKLM "${KELVANE_UNINSTALL_KEY}" InstallLocation
  Push $0
  Call RemoveCopiesIn
  StrCpy $1 0
  ${Do}
    EnumRegKey $0 HKLM "${KELVANE_HOST_REGISTRY_KEY}" $1
    ${If} $0 == ""
      ${Break}
    ${EndIf}
    Push $0
    Push PluginPath
    Call HostValue
    Call RemoveCopiesIn
    Push $0
    Push ApplicationPath
    Call HostValue
    Pop $2
    ${If} $2 != ""
      Push "$2\${KELVANE_HOST_PLUGINS_FOLDER}"
      Call RemoveCopiesIn
    ${EndIf}
    IntOp $1 $1 + 1
  ${Loop}
  Pop $2
  Pop $1
  Pop $0
FunctionEnd
