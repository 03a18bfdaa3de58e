; What the setup records in the registry (64-bit view): the uninstall entry that Apps
; & features shows and that the uninstaller reads, and every user's first-logon step
; (Active Setup) that writes their settings file; and the settings file of the user
; who runs the setup, written by the check program as the plan says.

!define KELVANE_UNINSTALL_KEY "SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\${KELVANE_SETUP_KEY}"
!define KELVANE_ACTIVE_SETUP_KEY "SOFTWARE\Microsoft\Active Setup\Installed Components\${KELVANE_SETUP_KEY}"
; The running user's settings file, for the pages' words.
!define SETTINGS_PATH "$PROFILE\${KELVANE_SETTINGS_FOLDER}\${KELVANE_SETTINGS_FILE}"

; The entry that lets the uninstaller find the module, written before the module is
; copied: first what it removes, then what Apps & features shows.
; Sets the error flag when a value cannot be written.
Function WriteUninstallEntry
  Push $0
  ; An earlier record of made folders, which this install may not have.
  DeleteRegValue HKLM "${KELVANE_UNINSTALL_KEY}" PluginFolderMade
  ClearErrors
  WriteRegStr HKLM "${KELVANE_UNINSTALL_KEY}" PluginModule $ModuleFile
  ReadINIStr $0 "${PLAN}" Plan PluginFolder
  WriteRegStr HKLM "${KELVANE_UNINSTALL_KEY}" PluginFolder $0
  ReadINIStr $0 "${PLAN}" Plan FolderMade
  ${If} $0 != ""
    WriteRegStr HKLM "${KELVANE_UNINSTALL_KEY}" PluginFolderMade $0
  ${EndIf}
  WriteRegStr HKLM "${KELVANE_UNINSTALL_KEY}" InstallLocation $ModuleFolder
  WriteRegStr HKLM "${KELVANE_UNINSTALL_KEY}" UninstallString '"$ToolsDir\${KELVANE_UNINSTALLER}"'
  ; Run in its own folder, the uninstaller is waited for and returns its exit code.
  WriteRegStr HKLM "${KELVANE_UNINSTALL_KEY}" QuietUninstallString '"$ToolsDir\${KELVANE_UNINSTALLER}" /S _?=$ToolsDir'
  WriteRegStr HKLM "${KELVANE_UNINSTALL_KEY}" DisplayName "${KELVANE_PRODUCT}"
  WriteRegStr HKLM "${KELVANE_UNINSTALL_KEY}" DisplayVersion "${KELVANE_VERSION}"
  WriteRegStr HKLM "${KELVANE_UNINSTALL_KEY}" Publisher "${KELVANE_PUBLISHER}"
  WriteRegStr HKLM "${KELVANE_UNINSTALL_KEY}" DisplayIcon "$ToolsDir\${KELVANE_UNINSTALLER},0"
  WriteRegDWORD HKLM "${KELVANE_UNINSTALL_KEY}" NoModify 1
  WriteRegDWORD HKLM "${KELVANE_UNINSTALL_KEY}" NoRepair 1
  Pop $0
FunctionEnd

; Apps & features shows the size in KiB: the module and the tools' folder, rounded up,
; as they are once every file is in place.
Function WriteEstimatedSize
  Push $0
  Push $1
  Push $2
  ${GetSize} $ToolsDir "/S=0B /G=0" $0 $1 $2
  ${GetSize} $ModuleFolder "/M=$Module /S=0B /G=0" $1 $2 $2
  IntOp $0 $0 + $1
  IntOp $0 $0 + 1023
  IntOp $0 $0 / 1024
  WriteRegDWORD HKLM "${KELVANE_UNINSTALL_KEY}" EstimatedSize $0
  Pop $2
  Pop $1
  Pop $0
FunctionEnd

; Registers the settings command for every user's next logon. Active Setup runs it
; once per user and version: for a user whose HKCU holds this version already, not again.
Function RegisterFirstLogon
  Push $0
  WriteRegStr HKLM "${KELVANE_ACTIVE_SETUP_KEY}" "" "${KELVANE_PRODUCT}: settings file"
  ReadINIStr $0 "${PLAN}" Plan SettingsCommand
  WriteRegStr HKLM "${KELVANE_ACTIVE_SETUP_KEY}" StubPath $0
  ReadINIStr $0 "${PLAN}" Plan FirstLogonVersion
  WriteRegStr HKLM "${KELVANE_ACTIVE_SETUP_KEY}" Version $0
  WriteRegDWORD HKLM "${KELVANE_ACTIVE_SETUP_KEY}" IsInstalled 1
  Pop $0
FunctionEnd

; Writes the settings file of the user who runs the setup through the installed check
; program, which keeps a file that already works (--keep-working). Sets the texts of
; the last pages and the exit code.
Function WriteSettings
  Push $0
  Push $1
  Push $2
  ReadINIStr $2 "${PLAN}" Plan ApplicationFolder
  StrCpy $DoneHeader "Installed"
  StrCpy $DoneSubheader "The plug-in and its settings are in place."
  StrCpy $FinishTitle "The plug-in is installed"
  StrCpy $FinishText "Start ${KELVANE_HOST_NAME} again: it looks for plug-ins only when it starts. Then choose File > Export > Kelvane 4...$\r$\n$\r$\nIf the export reports an error, run ${KELVANE_CHECK_FILE} from $ToolsDir: it says what to change."
  ReadINIStr $0 "${PLAN}" Plan SettingsCommand
  nsExec::ExecToStack $0
  Pop $0
  Pop $1
  ; Its words on one line.
  ${TrimNewLines} $1 $1
  ${WordReplace} $1 "$\r$\n" " " "+" $1
  ${If} $0 == ${EXIT_SETTINGS_KEPT}
    !insertmacro DETAIL_PATH "Kept your settings file:" "${SETTINGS_PATH}"
    !insertmacro DETAIL "It names a folder that holds ${KELVANE_COMPANION_FILE}; $2 holds none."
  ${ElseIf} $0 == ${EXIT_SETTINGS_WRITTEN}
    !insertmacro DETAIL_PATH "Your settings file names the application's folder:" "${SETTINGS_PATH}"
    !insertmacro DETAIL "    $2"
  ${Else}
    ; The check program says why, in its own words.
    !insertmacro DETAIL_PATH "Your settings file is not written:" "${SETTINGS_PATH}"
    !insertmacro DETAIL "$1"
    StrCpy $DoneHeader "Installed, but your settings file is not written"
    StrCpy $DoneSubheader "The plug-in cannot start the application until it is."
    StrCpy $FinishTitle "Your settings file is not written"
    StrCpy $FinishText "The plug-in is installed, but ${SETTINGS_PATH} is not written:$\r$\n$1$\r$\nUntil it names the application's folder, an export stops with -30901. Run ${KELVANE_CHECK_FILE} from $ToolsDir: it says what to change, and ${KELVANE_CHECK_FILE} --write-settings $\"<folder>$\" writes the file."
    SetErrorLevel ${SETUP_SETTINGS_NOT_WRITTEN}
  ${EndIf}
  ${If} $0 == ${EXIT_SETTINGS_KEPT}
  ${OrIf} $0 == ${EXIT_SETTINGS_WRITTEN}
    ; Done for this user: the first-logon step need not run for them.
    ReadRegStr $1 HKLM "${KELVANE_ACTIVE_SETUP_KEY}" Version
    WriteRegStr HKCU "${KELVANE_ACTIVE_SETUP_KEY}" Version $1
    SetErrorLevel ${SETUP_DONE}
  ${EndIf}
  Pop $2
  Pop $1
  Pop $0
FunctionEnd
