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
; The script decides nothing of its own. The check program's planner (tools/check/
; setup/) decides what the setup does on this computer, from its command line and the
; pages' choices (Plan.nsh): the options and their errors, the module and its folder,
; the earlier copies, a file of another maker, the application's folder, a downgrade,
; and every exit code but those of the carrying out (Install.nsh). Its words on the
; same computer: Kelvane4-Check.exe --setup-plan <options>.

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

!include Plan.nsh
!include Files.nsh
!insertmacro KELVANE_ONE_AT_A_TIME_FUNCTION ""
!insertmacro KELVANE_ONE_AT_A_TIME_FUNCTION "un."
!insertmacro KELVANE_PLAN_FUNCTION "" install
!insertmacro KELVANE_PLAN_FUNCTION "un." uninstall
!insertmacro KELVANE_STOP_FUNCTION ""
!insertmacro KELVANE_STOP_FUNCTION "un."
!insertmacro KELVANE_PLAN_DETAILS_FUNCTION ""
!insertmacro KELVANE_PLAN_DETAILS_FUNCTION "un."
!insertmacro KELVANE_REMOVE_EACH_FUNCTION ""
!insertmacro KELVANE_REMOVE_EACH_FUNCTION "un."

; What the plan decided, as the carrying out uses it.
Var Module        ; the module's file name
Var ModuleFolder  ; <plug-in folder>\Kelvane 4
Var ModuleFile
Var ToolsDir      ; the check program, the guide and the uninstaller
Var AppDir        ; the application folder page's field
; The texts of the last two pages, which tell how the install ended.
Var DoneHeader
Var DoneSubheader
Var FinishTitle
Var FinishText

Name "${KELVANE_PRODUCT} ${KELVANE_VERSION}"
OutFile "${KELVANE_OUTFILE}"
RequestExecutionLevel admin
; Installed files get the time they are installed, and the setup holds no build time.
SetDateSave off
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

!include Registration.nsh
!include Install.nsh
!include PluginFolderPage.nsh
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
!define MUI_INSTFILESPAGE_ABORTHEADER_SUBTEXT "A file or key could not be written or removed (see below). Every earlier file and setting is as it was."
!insertmacro MUI_PAGE_INSTFILES
; MUI unsets the finish header after the page, but not the abort header.
!undef MUI_INSTFILESPAGE_ABORTHEADER_TEXT
!undef MUI_INSTFILESPAGE_ABORTHEADER_SUBTEXT
!define MUI_FINISHPAGE_TITLE "$FinishTitle"
!define MUI_FINISHPAGE_TEXT "$FinishText"
!insertmacro MUI_PAGE_FINISH

!define MUI_UNCONFIRMPAGE_TEXT_TOP "$UninstallText"
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE un.ConfirmPageLeave
!insertmacro MUI_UNPAGE_CONFIRM
!define MUI_UNFINISHPAGE_NOAUTOCLOSE
!define MUI_INSTFILESPAGE_FINISHHEADER_TEXT "Removed"
!define MUI_INSTFILESPAGE_FINISHHEADER_SUBTEXT "The plug-in is removed; every user's settings file stays."
!define MUI_INSTFILESPAGE_ABORTHEADER_TEXT "Not everything was removed"
!define MUI_INSTFILESPAGE_ABORTHEADER_SUBTEXT "A file is held open or read-only (see below). Close what holds it, then uninstall again."
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE English

; What the plan decided and the pages show, read afresh after each plan.
Function ReadPlan
  ReadINIStr $Module "${PLAN}" Plan Module
  ReadINIStr $ModuleFolder "${PLAN}" Plan ModuleFolder
  ReadINIStr $ModuleFile "${PLAN}" Plan ModuleFile
  ReadINIStr $ToolsDir "${PLAN}" Plan ToolsFolder
FunctionEnd

Function .onInit
  SetRegView 64
  Call OneAtATime
  ; The setup's files, unpacked for the planner to compare and for the install to copy.
  InitPluginsDir
  SetOutPath "${PAYLOAD}"
  File "${KELVANE_STAGE}/${KELVANE_CHECK_FILE}"
  File "${KELVANE_STAGE}/setup/${KELVANE_GUIDE_FILE}"
  File "${KELVANE_STAGE}/${KELVANE_EARLIER_MODULE}${KELVANE_MODULE_SUFFIX}"
  File "${KELVANE_STAGE}/${KELVANE_LATER_MODULE}${KELVANE_MODULE_SUFFIX}"
  File "${KELVANE_STAGE}/${KELVANE_LATER_ARM64_MODULE}${KELVANE_MODULE_SUFFIX}"
  ; Not the working folder: the setup removes it as it ends.
  SetOutPath $TEMP
  Call Plan
  ${If} ${Silent}
    ; Every stop at once, in the order the pages meet them.
    ReadINIStr $0 "${PLAN}" Plan Exit
    ${If} $0 != 0
      SetErrorLevel $0
      Quit
    ${EndIf}
  ${Else}
    Push Start
    Call StopAt
    Pop $0
    ${If} $0 != 0
      SetErrorLevel $0
      Quit
    ${EndIf}
    ReadINIStr $0 "${PLAN}" Start Ask
    ${If} $0 != ""
      MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 "$0" IDYES downgrade
      SetErrorLevel ${SETUP_CANCELLED}
      Quit
      downgrade:
      StrCpy $ChosenDowngrade 1
      Call Plan
    ${EndIf}
  ${EndIf}
  Call ReadPlan
  ReadINIStr $AppDir "${PLAN}" Plan ApplicationFolder
FunctionEnd

Function ApplicationFolderPageLeave
  StrCpy $ChosenApplicationFolder $AppDir
  Call Plan
  Push ApplicationFolderPage
  Call StopAt
  Pop $0
  ${If} $0 != 0
    Abort
  ${EndIf}
  ReadINIStr $0 "${PLAN}" ApplicationFolderPage Ask
  ${If} $0 != ""
    MessageBox MB_YESNO|MB_ICONEXCLAMATION|MB_DEFBUTTON2 "$0" IDYES keep
    Abort
    keep:
  ${EndIf}
  ; The last page before files change: the host must not hold the module open, now.
  retry:
    Call Plan
    ReadINIStr $0 "${PLAN}" Files Exit
    ${If} $0 != 0
      ReadINIStr $1 "${PLAN}" Files Message
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$1" IDRETRY retry
      SetErrorLevel $0
      Quit
    ${EndIf}
  Call ReadPlan
FunctionEnd
