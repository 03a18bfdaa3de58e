; The folders where the host looks for plug-ins: the shared one below Common Files,
; which every recent generation reads, and for each installation registered under
; HKLM\SOFTWARE\Adobe\Photoshop (64-bit view, one subkey per generation) its
; PluginPath and the Plug-ins folder of its ApplicationPath. Each of the two is a
; value of the generation's key or the default value of a subkey of that name.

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

