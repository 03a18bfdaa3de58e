; The setup program: one module where the host looks for plug-ins, the check program
; and the guide beside the uninstaller, the settings file for the user who runs it
; and, at their next logon, for every other user. scripts/package.sh builds it:
;
;   makensis -DKELVANE_NAMES=<build>/package/SetupNames.nsh -DKELVANE_STAGE=<folder>
;            -DKELVANE_OUTFILE=<setup.exe> [-DKELVANE_SIGN_COMMAND=<command %1>] Setup.nsi
;
; KELVANE_STAGE holds the three modules and the check program as they ship, and in
; setup\ the guide's edition for the installed folder (INSTALL.txt).
;
; Where each file goes, and why:
; - the module (the later generation's for the host's machine, HostMachine.nsh):
;   <plug-in folder>\Kelvane 4\, the plug-in folder being the host's shared
;   one below Common Files (every recent generation reads it, and a host's update
;   leaves it alone) or a registered installation's Plug-ins folder (/D= or the page);
; - the check program, INSTALL.txt and the uninstaller: Program Files\Kelvane 4 Export
;   Plug-in\. Not beside the module, since the host scans its plug-in folders and a
;   host's own folder goes when that host is removed; not in the application's folder,
;   which another setup owns. Below Program Files only administrators can change them,
;   and every user's first-logon step runs the check program from there.
;
; Silent use: /S, /D=<plug-in folder> (last, without quotation marks),
; /APPDIR="<application folder>", /MODULE=PH6|PH7 (Options.nsh). Exit codes: ExitCodes.nsh.
;
; An install changes nothing until every option is checked, and puts everything back
; (the earlier copies, tools and keys) when a step before the settings fails.

Unicode true
; The host and the module are 64-bit only, and so is the setup: Program Files, Common
; Files and HKLM are the 64-bit ones without redirection.
Target amd64-unicode
SetCompressor /SOLID lzma

!ifndef KELVANE_NAMES | KELVANE_STAGE | KELVANE_OUTFILE
  !error "makensis needs -DKELVANE_NAMES, -DKELVANE_STAGE and -DKELVANE_OUTFILE"
!endif
!include "${KELVANE_NAMES}"
!addincludedir "${__FILEDIR__}"

!include LogicLib.nsh
!include FileFunc.nsh
!include TextFunc.nsh
!include WordFunc.nsh
!include MUI2.nsh
!include nsDialogs.nsh

!include ExitCodes.nsh
!include Paths.nsh
!include Options.nsh
!include Administrator.nsh
!include HostProcess.nsh
!insertmacro KELVANE_ADMINISTRATOR_FUNCTIONS ""
!insertmacro KELVANE_ADMINISTRATOR_FUNCTIONS "un."
!insertmacro KELVANE_HOST_PROCESS_FUNCTIONS ""
!insertmacro KELVANE_HOST_PROCESS_FUNCTIONS "un."

Var Module      ; the module's name without .8be: the earlier one, or $LaterModule
Var AppDir      ; the application's folder, for the settings file
Var ModuleDir   ; $INSTDIR\Kelvane 4
Var ToolsDir    ; the check program, the guide and the uninstaller
; The texts of the last two pages, which tell how the install ended.
Var DoneHeader
Var DoneSubheader
Var FinishTitle
Var FinishText
Var UninstallText  ; the uninstaller's confirmation: what goes, and from where
; The levels of the plug-in folder that the setup made, which the uninstaller removes
; when they are left empty: made now, recorded for this install, and the earlier
; install's folder and record.
Var MadeNow
Var MadeFolder
Var EarlierFolder
Var EarlierMade

Name "${KELVANE_PRODUCT} ${KELVANE_VERSION}"
OutFile "${KELVANE_OUTFILE}"
RequestExecutionLevel admin
; Installed files get the time they are installed, and the setup holds no build time.
SetDateSave off
InstallDir "$COMMONFILES64\${KELVANE_SHARED_PLUGIN_FOLDER}"
!include Registration.nsh
; An upgrade installs where the earlier version did.
InstallDirRegKey HKLM "${KELVANE_UNINSTALL_KEY}" PluginFolder
ShowInstDetails show
ShowUninstDetails show
SpaceTexts none
BrandingText "${KELVANE_PRODUCT} ${KELVANE_VERSION}"

VIProductVersion ${KELVANE_VERSION_DOTS}
VIFileVersion ${KELVANE_VERSION_DOTS}
VIAddVersionKey ProductName "${KELVANE_PRODUCT}"
VIAddVersionKey ProductVersion "${KELVANE_VERSION}"
VIAddVersionKey FileVersion "${KELVANE_VERSION}"
VIAddVersionKey FileDescription "${KELVANE_PRODUCT} ${KELVANE_VERSION} setup"
VIAddVersionKey CompanyName "${KELVANE_PUBLISHER}"
VIAddVersionKey LegalCopyright "${KELVANE_PUBLISHER}"

!ifdef KELVANE_SIGN_COMMAND
  ; The uninstaller is signed as it is made, before it goes into the setup.
  !uninstfinalize '${KELVANE_SIGN_COMMAND}' = 0
!endif

!include HostFolders.nsh
!include HostMachine.nsh
!include EarlierCopies.nsh
!include EarlierState.nsh
!include PluginFolderPage.nsh
!include ApplicationFolder.nsh
!include Uninstall.nsh

!define MUI_ABORTWARNING
!define MUI_WELCOMEPAGE_TEXT "This puts the ${KELVANE_PRODUCT} ${KELVANE_VERSION} where ${KELVANE_HOST_NAME} finds it, and writes its settings file for you; every other user of this computer gets one at their next logon.$\r$\n$\r$\nThe ${KELVANE_APPLICATION_FOLDER_NAME} application is installed on its own.$\r$\n$\r$\nQuit ${KELVANE_HOST_NAME} before you go on."
!insertmacro MUI_PAGE_WELCOME
Page custom PluginFolderPage PluginFolderPageLeave
!define MUI_PAGE_HEADER_TEXT "Application folder"
!define MUI_PAGE_HEADER_SUBTEXT "Where the ${KELVANE_APPLICATION_FOLDER_NAME} application is installed."
!define MUI_DIRECTORYPAGE_TEXT_TOP "The plug-in starts ${KELVANE_COMPANION_FILE} from this folder. The settings file %USERPROFILE%\${KELVANE_SETTINGS_FOLDER}\${KELVANE_SETTINGS_FILE} will name it; an earlier file that names another folder is kept as ${KELVANE_SETTINGS_FILE}.bak.$\r$\n$\r$\nInstall is available once the folder is a full path (C:\... or \\server\share\...) without quotation marks."
!define MUI_DIRECTORYPAGE_TEXT_DESTINATION "Folder of ${KELVANE_COMPANION_FILE}"
!define MUI_DIRECTORYPAGE_VARIABLE $AppDir
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE ApplicationFolderPageLeave
!insertmacro MUI_PAGE_DIRECTORY
; The details stay up: they list the earlier copies removed.
!define MUI_FINISHPAGE_NOAUTOCLOSE
!define MUI_INSTFILESPAGE_FINISHHEADER_TEXT "$DoneHeader"
!define MUI_INSTFILESPAGE_FINISHHEADER_SUBTEXT "$DoneSubheader"
!define MUI_INSTFILESPAGE_ABORTHEADER_TEXT "Nothing was installed"
!define MUI_INSTFILESPAGE_ABORTHEADER_SUBTEXT "A file could not be copied or removed (see below). Every earlier file and setting is as it was."
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_TITLE "$FinishTitle"
!define MUI_FINISHPAGE_TEXT "$FinishText"
!insertmacro MUI_PAGE_FINISH

!define MUI_UNCONFIRMPAGE_TEXT_TOP "$UninstallText"
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE un.ConfirmPageLeave
!insertmacro MUI_UNPAGE_CONFIRM
!define MUI_UNFINISHPAGE_NOAUTOCLOSE
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE English

Function .onInit
  SetRegView 64
  StrCpy $ToolsDir "$PROGRAMFILES64\${KELVANE_TOOLS_FOLDER}"
  Call ReadOptions
  Call RequireAdministrator
  ; Interactively the last page before the files asks; silently, nothing has changed yet.
  ${If} ${Silent}
    Call WaitForHostToClose
  ${EndIf}

  ; The check program judges the host's machine now, and the earlier copies later.
  InitPluginsDir
  SetOutPath $PLUGINSDIR
  File "${KELVANE_STAGE}/${KELVANE_CHECK_FILE}"
  ; Not the working folder: the setup removes it as it ends.
  SetOutPath $TEMP
  Call DecideLaterModule

  ; An upgrade keeps the generation installed, unless /MODULE= or the page says
  ; otherwise; the later generation's module is the one for this computer's host.
  ${If} $ModuleOption == ${KELVANE_EARLIER_GENERATION}
    StrCpy $Module ${KELVANE_EARLIER_MODULE}
  ${ElseIf} $ModuleOption == ${KELVANE_LATER_GENERATION}
    StrCpy $Module $LaterModule
  ${Else}
    StrCpy $Module $LaterModule
    ReadRegStr $0 HKLM "${KELVANE_UNINSTALL_KEY}" PluginModule
    ${GetFileName} $0 $0
    ${If} $0 == "${KELVANE_EARLIER_MODULE}${KELVANE_MODULE_SUFFIX}"
      StrCpy $Module ${KELVANE_EARLIER_MODULE}
    ${EndIf}
  ${EndIf}

  ${If} $AppDirGiven = 1
    StrCpy $AppDir $AppDirOption
  ${Else}
    Call DefaultApplicationFolder
    Pop $AppDir
  ${EndIf}
FunctionEnd

; Installs the files with the details of the setup's own words: each path whole, once.
Section Install
  ; Any way out before the end is a file that could not be copied or removed.
  SetErrorLevel ${EXIT_FILE_ERROR}
  Push $INSTDIR
  Call TrimTrailingBackslash
  Pop $INSTDIR
  StrCpy $ModuleDir "$INSTDIR\${KELVANE_PLUGIN_SUBFOLDER}"
  ReadRegStr $EarlierFolder HKLM "${KELVANE_UNINSTALL_KEY}" PluginFolder
  ReadRegStr $EarlierMade HKLM "${KELVANE_UNINSTALL_KEY}" PluginFolderMade
  Push $INSTDIR
  Call FirstMissingFolder
  Pop $MadeNow
  StrCpy $MadeFolder $MadeNow
  ${If} $MadeFolder == ""
  ${AndIf} $EarlierFolder == $INSTDIR
    StrCpy $MadeFolder $EarlierMade
  ${EndIf}

  SetDetailsPrint none
  Call KeepEarlierState
  !insertmacro DETAIL "Looking for earlier copies where ${KELVANE_HOST_NAME} loads plug-ins..."
  Call ListEarlierCopies
  Call RemoveEarlierCopies
  Pop $0
  ${If} $0 = 0
    !insertmacro DETAIL "Nothing was installed, and every earlier copy is back in its place."
    Abort
  ${EndIf}

  ClearErrors
  SetOutPath $ModuleDir
  ${If} $Module == ${KELVANE_EARLIER_MODULE}
    File "${KELVANE_STAGE}/${KELVANE_EARLIER_MODULE}.8be"
  ${ElseIf} $Module == ${KELVANE_LATER_ARM64_MODULE}
    File "${KELVANE_STAGE}/${KELVANE_LATER_ARM64_MODULE}.8be"
  ${Else}
    File "${KELVANE_STAGE}/${KELVANE_LATER_MODULE}.8be"
  ${EndIf}
  SetOutPath $ToolsDir
  ; The check program is in the setup once, and already unpacked.
  CopyFiles /SILENT "$PLUGINSDIR\${KELVANE_CHECK_FILE}" $ToolsDir
  File "${KELVANE_STAGE}/setup/INSTALL.txt"
  WriteUninstaller "$ToolsDir\${KELVANE_UNINSTALLER}"
  ; Nothing of ours is left open in the folders, so the uninstaller can remove them.
  SetOutPath $TEMP
  ${If} ${Errors}
    !insertmacro DETAIL_PATH "Could not write the module, or the files in $ToolsDir:" "$ModuleDir\$Module${KELVANE_MODULE_SUFFIX}"
    Call PutBackEarlierState
    !insertmacro DETAIL "Nothing was installed, and every earlier file is back in its place."
    Abort
  ${EndIf}
  Call DetailHostMachine
  !insertmacro DETAIL_PATH "Installed the plug-in:" "$ModuleDir\$Module${KELVANE_MODULE_SUFFIX}"
  !insertmacro DETAIL "Installed ${KELVANE_CHECK_FILE}, INSTALL.txt and ${KELVANE_UNINSTALLER} in"
  !insertmacro DETAIL "    $ToolsDir"
  ClearErrors
  Call WriteUninstallEntry
  Call RegisterFirstLogon
  ${If} ${Errors}
    !insertmacro DETAIL "Could not write the uninstall entry or the first-logon step in the registry."
    Call PutBackEarlierState
    !insertmacro DETAIL "Nothing was installed, and every earlier file and key is back in its place."
    Abort
  ${EndIf}
  Call ForgetEarlierCopies
  ${If} $EarlierFolder != $INSTDIR
    !insertmacro REMOVE_MADE_FOLDERS $EarlierFolder $EarlierMade
  ${EndIf}

  Call WriteSettings
  Pop $0
  ${If} $0 == 0
    SetErrorLevel ${EXIT_DONE}
  ${Else}
    SetErrorLevel ${EXIT_SETTINGS_NOT_WRITTEN}
  ${EndIf}
  ; NSIS's own last line ("Completed") in the status and the list.
  SetDetailsPrint both
SectionEnd
