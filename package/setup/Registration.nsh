; What the setup records in the registry (64-bit view) and the settings file: the
; uninstall entry that Apps & features shows, and the settings file written through
; the check program, for the user who runs the setup now and, as a first-logon step
; (Active Setup), for every other user at their next logon.

!define KELVANE_UNINSTALL_KEY "SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\${KELVANE_SETUP_KEY}"
!define KELVANE_ACTIVE_SETUP_KEY "SOFTWARE\Microsoft\Active Setup\Installed Components\${KELVANE_SETUP_KEY}"
!define KELVANE_UNINSTALLER "Uninstall.exe"

Function WriteUninstallEntry
  Push $0
  Push $1
  Push $2
  WriteRegStr HKLM "${KELVANE_UNINSTALL_KEY}" DisplayName "${KELVANE_PRODUCT}"
  WriteRegStr HKLM "${KELVANE_UNINSTALL_KEY}" DisplayVersion "${KELVANE_VERSION}"
  WriteRegStr HKLM "${KELVANE_UNINSTALL_KEY}" Publisher "${KELVANE_PUBLISHER}"
  WriteRegStr HKLM "${KELVANE_UNINSTALL_KEY}" InstallLocation $ModuleDir
  WriteRegStr HKLM "${KELVANE_UNINSTALL_KEY}" UninstallString '"$ToolsDir\${KELVANE_UNINSTALLER}"'
  WriteRegStr HKLM "${KELVANE_UNINSTALL_KEY}" QuietUninstallString '"$ToolsDir\${KELVANE_UNINSTALLER}" /S'
  WriteRegStr HKLM "${KELVANE_UNINSTALL_KEY}" DisplayIcon "$ToolsDir\${KELVANE_UNINSTALLER},0"
  WriteRegDWORD HKLM "${KELVANE_UNINSTALL_KEY}" NoModify 1
  WriteRegDWORD HKLM "${KELVANE_UNINSTALL_KEY}" NoRepair 1
  ; Apps & features shows the size in KiB: the module and the tools' folder, rounded up.
  ${GetSize} $ToolsDir "/S=0B /G=0" $0 $1 $2
  ${GetSize} $ModuleDir "/M=$Module.8be /S=0B /G=0" $1 $2 $2
  IntOp $0 $0 + $1
  IntOp $0 $0 + 1023
  IntOp $0 $0 / 1024
  WriteRegDWORD HKLM "${KELVANE_UNINSTALL_KEY}" EstimatedSize $0
  ; The uninstaller's own: the one module file it removes; the next setup's default folder.
  WriteRegStr HKLM "${KELVANE_UNINSTALL_KEY}" PluginModule "$ModuleDir\$Module.8be"
  WriteRegStr HKLM "${KELVANE_UNINSTALL_KEY}" PluginFolder $INSTDIR
  Pop $2
  Pop $1
  Pop $0
FunctionEnd

; The command that writes a user's settings file naming the application's folder.
; Usage: Call SettingsCommand; Pop command
Function SettingsCommand
  Push $0
  Push $AppDir
  Call QuotedArgument
  Pop $0
  StrCpy $0 '"$ToolsDir\${KELVANE_CHECK_FILE}" --write-settings $0 --force'
  Exch $0
FunctionEnd

; Writes the settings file of the user who runs the setup, and registers the same
; command for every user's next logon. Active Setup runs it once per user and
; version: for a user whose HKCU holds this version already, not again. Pushes the
; check program's exit code (or "error" when it could not be started).
Function WriteSettings
  Push $0
  Push $1
  Call SettingsCommand
  Pop $0
  WriteRegStr HKLM "${KELVANE_ACTIVE_SETUP_KEY}" "" "${KELVANE_PRODUCT}: settings file"
  WriteRegStr HKLM "${KELVANE_ACTIVE_SETUP_KEY}" StubPath $0
  WriteRegStr HKLM "${KELVANE_ACTIVE_SETUP_KEY}" Version "${KELVANE_VERSION_COMMAS}"
  WriteRegDWORD HKLM "${KELVANE_ACTIVE_SETUP_KEY}" IsInstalled 1
  DetailPrint "Writing the settings file: $0"
  nsExec::ExecToLog $0
  Pop $1
  ${If} $1 == 0
    ; Done for this user: the first-logon step need not run for them.
    WriteRegStr HKCU "${KELVANE_ACTIVE_SETUP_KEY}" Version "${KELVANE_VERSION_COMMAS}"
  ${Else}
    DetailPrint "${KELVANE_CHECK_FILE} ended with $1: the settings file is not written; it is tried again at your next logon."
  ${EndIf}
  StrCpy $0 $1
  Pop $1
  Exch $0
FunctionEnd
