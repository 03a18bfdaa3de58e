; The setup program: one module where the host looks for plug-ins, the check program
; and the guide beside the uninstaller, the settings file for the user who runs it
; and, at their next logon, for every other user. scripts/package.sh builds it:
;
;   makensis -DKELVANE_NAMES=<build>/package/SetupNames.nsh -DKELVANE_STAGE=<folder>
;            -DKELVANE_OUTFILE=<setup.exe> [-DKELVANE_SIGN_COMMAND=<command %1>] Setup.nsi
;
; KELVANE_STAGE holds both modules, the check program and INSTALL.txt as they ship.
;
; Where each file goes, and why:
; - the module: <plug-in folder>\Kelvane 4\, the plug-in folder being the host's shared
;   one below Common Files (every recent generation reads it, and a host's update
;   leaves it alone) or a registered installation's Plug-ins folder (/D= or the page);
; - the check program, INSTALL.txt and the uninstaller: Program Files\Kelvane 4 Export
;   Plug-in\. Not beside the module, since the host scans its plug-in folders and a
;   host's own folder goes when that host is removed; not in the application's folder,
;   which another setup owns. Below Program Files only administrators can change them,
;   and every user's first-logon step runs the check program from there.
;
; Silent use: /S, /D=<plug-in folder> (last, without quotation marks),
; /APPDIR="<application folder>", /MODULE=PH6|PH7. Exit codes: ExitCodes.nsh.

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
!include WordFunc.nsh
!include MUI2.nsh
!include nsDialogs.nsh

!include ExitCodes.nsh
!include Paths.nsh
!include Administrator.nsh
!include HostProcess.nsh
!insertmacro KELVANE_ADMINISTRATOR_FUNCTIONS ""
!insertmacro KELVANE_ADMINISTRATOR_FUNCTIONS "un."
!insertmacro KELVANE_HOST_PROCESS_FUNCTIONS ""
!insertmacro KELVANE_HOST_PROCESS_FUNCTIONS "un."

Var Module      ; the module's name without .8be
Var AppDir      ; the application's folder, for the settings file
Var ModuleDir   ; $INSTDIR\Kelvane 4
Var ToolsDir    ; the check program, the guide and the uninstaller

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
!include PluginFolderPage.nsh
!include ApplicationFolder.nsh
!include Uninstall.nsh

!define MUI_ABORTWARNING
!define MUI_WELCOMEPAGE_TEXT "This puts the ${KELVANE_PRODUCT} ${KELVANE_VERSION} where ${KELVANE_HOST_NAME} finds it, and writes its settings file for you; every other user of this computer gets one at their next logon.$\r$\n$\r$\nThe ${KELVANE_APPLICATION_FOLDER_NAME} application is installed on its own.$\r$\n$\r$\nQuit ${KELVANE_HOST_NAME} before you go on."
!insertmacro MUI_PAGE_WELCOME
Page custom PluginFolderPage PluginFolderPageLeave
!define MUI_PAGE_HEADER_TEXT "Application folder"
!define MUI_PAGE_HEADER_SUBTEXT "Where the ${KELVANE_APPLICATION_FOLDER_NAME} application is installed."
!define MUI_DIRECTORYPAGE_TEXT_TOP "The plug-in starts ${KELVANE_COMPANION_FILE} from this folder. The settings file %USERPROFILE%\${KELVANE_SETTINGS_FOLDER}\${KELVANE_SETTINGS_FILE} will name it; an earlier file that names another folder is kept as ${KELVANE_SETTINGS_FILE}.bak."
!define MUI_DIRECTORYPAGE_TEXT_DESTINATION "Folder of ${KELVANE_COMPANION_FILE}"
!define MUI_DIRECTORYPAGE_VARIABLE $AppDir
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE ApplicationFolderPageLeave
!insertmacro MUI_PAGE_DIRECTORY
; The details stay up: they list the earlier copies removed.
!define MUI_FINISHPAGE_NOAUTOCLOSE
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_TEXT "Start ${KELVANE_HOST_NAME} again: it looks for plug-ins only when it starts. Then choose File > Export > Kelvane 4...$\r$\n$\r$\nIf the export reports an error, run ${KELVANE_CHECK_FILE} from $ToolsDir: it says what to change."
!insertmacro MUI_PAGE_FINISH

!define MUI_PAGE_CUSTOMFUNCTION_LEAVE un.ConfirmPageLeave
!insertmacro MUI_UNPAGE_CONFIRM
!define MUI_UNFINISHPAGE_NOAUTOCLOSE
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE English

Function .onInit
  SetRegView 64
  StrCpy $ToolsDir "$PROGRAMFILES64\${KELVANE_TOOLS_FOLDER}"
  ${GetParameters} $R0

  StrCpy $Module ${KELVANE_LATER_MODULE}
  ClearErrors
  ${GetOptions} $R0 "/MODULE=" $R1
  ${IfNot} ${Errors}
    ${If} $R1 == ${KELVANE_EARLIER_GENERATION}
      StrCpy $Module ${KELVANE_EARLIER_MODULE}
    ${ElseIf} $R1 != ${KELVANE_LATER_GENERATION}
      MessageBox MB_OK|MB_ICONSTOP "/MODULE= takes ${KELVANE_EARLIER_GENERATION} or ${KELVANE_LATER_GENERATION}, not $R1." /SD IDOK
      SetErrorLevel ${EXIT_BAD_OPTION}
      Quit
    ${EndIf}
  ${EndIf}

  ; A folder with blanks arrives as /APPDIR="C:\a b" or, quoted whole, "/APPDIR=C:\a b".
  ${WordReplace} $R0 '"/APPDIR=' '/APPDIR="' "+" $R0
  ClearErrors
  ${GetOptions} $R0 "/APPDIR=" $R1
  ${If} ${Errors}
    Call DefaultApplicationFolder
    Pop $AppDir
  ${Else}
    Push $R1
    Call TrimTrailingBackslash
    Pop $AppDir
  ${EndIf}
  Push $AppDir
  Call IsAbsoluteFolder
  Pop $R1
  Push $INSTDIR
  Call IsAbsoluteFolder
  Pop $R2
  ${If} $R1 = 0
  ${OrIf} $R2 = 0
    MessageBox MB_OK|MB_ICONSTOP "/APPDIR= and /D= take a full folder path: $AppDir, $INSTDIR" /SD IDOK
    SetErrorLevel ${EXIT_BAD_OPTION}
    Quit
  ${EndIf}

  Call RequireAdministrator
  ; Interactively the last page before the files asks; silently, nothing has changed yet.
  ${If} ${Silent}
    Call WaitForHostToClose
  ${EndIf}
FunctionEnd

Section Install
  ; Any way out before the end is a file that could not be copied or removed.
  SetErrorLevel ${EXIT_FILE_ERROR}
  Push $INSTDIR
  Call TrimTrailingBackslash
  Pop $INSTDIR
  StrCpy $ModuleDir "$INSTDIR\${KELVANE_PLUGIN_SUBFOLDER}"

  Call RemoveEarlierCopies
  ${If} $CopyRemovalFailed = 1
    Abort
  ${EndIf}

  ClearErrors
  SetOutPath $ModuleDir
  ${If} $Module == ${KELVANE_EARLIER_MODULE}
    File "${KELVANE_STAGE}/${KELVANE_EARLIER_MODULE}.8be"
  ${Else}
    File "${KELVANE_STAGE}/${KELVANE_LATER_MODULE}.8be"
  ${EndIf}
  SetOutPath $ToolsDir
  File "${KELVANE_STAGE}/${KELVANE_CHECK_FILE}"
  File "${KELVANE_STAGE}/INSTALL.txt"
  WriteUninstaller "$ToolsDir\${KELVANE_UNINSTALLER}"
  ${If} ${Errors}
    DetailPrint "A file could not be written."
    Abort
  ${EndIf}
  ; Nothing of ours is left open in the folders, so the uninstaller can remove them.
  SetOutPath $TEMP
  Call WriteUninstallEntry

  Call WriteSettings
  Pop $0
  ${If} $0 == 0
    SetErrorLevel ${EXIT_DONE}
  ${Else}
    SetErrorLevel ${EXIT_SETTINGS_NOT_WRITTEN}
  ${EndIf}
SectionEnd
