; What the setup records in the registry (64-bit view) and the settings file: the
; uninstall entry that Apps & features shows, and the settings file written through
; the check program, for the user who runs the setup now and, as a first-logon step
; (Active Setup), for every other user at their next logon.

!define KELVANE_UNINSTALL_KEY "SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\${KELVANE_SETUP_KEY}"
!define KELVANE_ACTIVE_SETUP_KEY "SOFTWARE\Microsoft\Active Setup\Installed Components\${KELVANE_SETUP_KEY}"
!define KELVANE_UNINSTALLER "Uninstall.exe"
; The running user's settings file.
!define SETTINGS_PATH "$PROFILE\${KELVANE_SETTINGS_FOLDER}\${KELVANE_SETTINGS_FILE}"

Function WriteUninstallEntry
  Push $0
  Push $1
  Push $2
  WriteRegStr HKLM "${KELVANE_UNINSTALL_KEY}" DisplayName "${KELVANE_PRODUCT}"
  WriteRegStr HKLM "${KELVANE_UNINSTALL_KEY}" DisplayVersion "${KELVANE_VERSION}"
  WriteRegStr HKLM "${KELVANE_UNINSTALL_KEY}" Publisher "${KELVANE_PUBLISHER}"
  WriteRegStr HKLM "${KELVANE_UNINSTALL_KEY}" InstallLocation $ModuleDir
  WriteRegStr HKLM "${KELVANE_UNINSTALL_KEY}" UninstallString '"$ToolsDir\${KELVANE_UNINSTALLER}"'
  ; Run in its own folder, the uninstaller is waited for and returns its exit code.
  WriteRegStr HKLM "${KELVANE_UNINSTALL_KEY}" QuietUninstallString '"$ToolsDir\${KELVANE_UNINSTALLER}" /S _?=$ToolsDir'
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
  ${If} $MadeFolder != ""
    WriteRegStr HKLM "${KELVANE_UNINSTALL_KEY}" PluginFolderMade $MadeFolder
  ${Else}
    DeleteRegValue HKLM "${KELVANE_UNINSTALL_KEY}" PluginFolderMade
  ${EndIf}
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
  ; --keep-working: a user's file that names a folder holding the application is never
  ; replaced by a folder without it.
  StrCpy $0 '"$ToolsDir\${KELVANE_CHECK_FILE}" --write-settings $0 --force --keep-working'
  Exch $0
FunctionEnd

; The first-logon step's version: the product's first three numbers and a fourth that
; goes up whenever the command changes (another application folder), since Windows
; runs the step again for a user only when its version has grown.
; Usage: Push command; Call FirstLogonVersion; Pop version
Function FirstLogonVersion
  Exch $0
  Push $1
  Push $2
  Push $3
  ReadRegStr $1 HKLM "${KELVANE_ACTIVE_SETUP_KEY}" Version
  ReadRegStr $2 HKLM "${KELVANE_ACTIVE_SETUP_KEY}" StubPath
  ${WordFind} "${KELVANE_VERSION_COMMAS}" "," "-1{" $3
  ${WordFind} $1 "," "-1{" $1
  ${If} $1 == $3
    ReadRegStr $1 HKLM "${KELVANE_ACTIVE_SETUP_KEY}" Version
    ${WordFind} $1 "," "-1" $1
    ${If} $2 S!= $0
      IntOp $1 $1 + 1
    ${EndIf}
    StrCpy $0 "$3,$1"
  ${Else}
    StrCpy $0 "${KELVANE_VERSION_COMMAS}"
  ${EndIf}
  Pop $3
  Pop $2
  Pop $1
  Exch $0
FunctionEnd

; Registers the settings command for every user's next logon. Active Setup runs it
; once per user and version: for a user whose HKCU holds this version already, not again.
Function RegisterFirstLogon
  Push $0
  Push $1
  Call SettingsCommand
  Pop $0
  Push $0
  Call FirstLogonVersion
  Pop $1
  WriteRegStr HKLM "${KELVANE_ACTIVE_SETUP_KEY}" "" "${KELVANE_PRODUCT}: settings file"
  WriteRegStr HKLM "${KELVANE_ACTIVE_SETUP_KEY}" StubPath $0
  WriteRegStr HKLM "${KELVANE_ACTIVE_SETUP_KEY}" Version $1
  WriteRegDWORD HKLM "${KELVANE_ACTIVE_SETUP_KEY}" IsInstalled 1
  Pop $1
  Pop $0
FunctionEnd

; What an exit code of --write-settings means, for the page and the details.
; Usage: Push code; Call SettingsFailure; Pop text
Function SettingsFailure
  Exch $0
  ${If} $0 == 11
    StrCpy $0 "the file, its folder or its backup could not be written; Windows tries again at your next logon"
  ${ElseIf} $0 == 12
    StrCpy $0 "$AppDir is no full path that the plug-in can use in this computer's language for non-Unicode programs"
  ${Else}
    StrCpy $0 "${KELVANE_CHECK_FILE} ended with $0"
  ${EndIf}
  Exch $0
FunctionEnd

; Writes the settings file of the user who runs the setup, unless it already works
; with a folder that holds the application and the new folder does not (the check
; program keeps it then: --keep-working). Sets the texts of the last pages, and
; pushes 0 when the file names $AppDir or a folder that works, else the check
; program's exit code.
Function WriteSettings
  Push $0
  Push $1
  Push $2
  StrCpy $DoneHeader "Installed"
  StrCpy $DoneSubheader "The plug-in and its settings are in place."
  StrCpy $FinishTitle "The plug-in is installed"
  StrCpy $FinishText "Start ${KELVANE_HOST_NAME} again: it looks for plug-ins only when it starts. Then choose File > Export > Kelvane 4...$\r$\n$\r$\nIf the export reports an error, run ${KELVANE_CHECK_FILE} from $ToolsDir: it says what to change."
  Call SettingsCommand
  Pop $0
  nsExec::ExecToStack $0
  Pop $0
  Pop $2
  ${If} $0 == 14
    !insertmacro DETAIL_PATH "Kept your settings file:" "${SETTINGS_PATH}"
    !insertmacro DETAIL "It names a folder that holds ${KELVANE_COMPANION_FILE}; $AppDir holds none."
    StrCpy $0 0
  ${Else}
    ${If} $0 == 0
      !insertmacro DETAIL_PATH "Wrote your settings file:" "${SETTINGS_PATH}"
      !insertmacro DETAIL "It names $AppDir"
    ${Else}
      Push $0
      Call SettingsFailure
      Pop $1
      !insertmacro DETAIL_PATH "Your settings file is not written:" "${SETTINGS_PATH}"
      !insertmacro DETAIL "$1."
      StrCpy $DoneHeader "Installed, but your settings file is not written"
      StrCpy $DoneSubheader "The plug-in cannot start the application until it is."
      StrCpy $FinishTitle "Your settings file is not written"
      StrCpy $FinishText "The plug-in is installed, but ${SETTINGS_PATH} is not written: $1.$\r$\n$\r$\nUntil it names the application's folder, an export stops with -30901. Run ${KELVANE_CHECK_FILE} from $ToolsDir: it says what to change, and ${KELVANE_CHECK_FILE} --write-settings $\"<folder>$\" writes the file."
    ${EndIf}
  ${EndIf}
  ${If} $0 == 0
    ; Done for this user: the first-logon step need not run for them.
    ReadRegStr $1 HKLM "${KELVANE_ACTIVE_SETUP_KEY}" Version
    WriteRegStr HKCU "${KELVANE_ACTIVE_SETUP_KEY}" Version $1
  ${EndIf}
  Pop $2
  Pop $1
  Exch $0
FunctionEnd
