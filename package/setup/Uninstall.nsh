; The uninstaller removes exactly what the setup put there: the module it installed,
; the check program, the guide, itself, its uninstall entry and the first-logon step.
; Every user's settings file (and its .bak) and the exchange folder stay: they are the
; users' own, and another installation may still use them.
;
; The uninstall entry runs it in its own folder (_?=), so that whoever runs it waits
; for its work and gets its exit code. A program cannot remove its own file while it
; runs: a copy of it in the temporary folder, started last with /CLEANUP=<process id>,
; waits for it to end and then removes the uninstaller and its folder.

!define SYNCHRONIZE 0x00100000

Section Uninstall
  SetRegView 64
  ; Any way out before the end is a file that could not be removed.
  SetErrorLevel ${EXIT_FILE_ERROR}
  SetDetailsPrint none
  ReadRegStr $0 HKLM "${KELVANE_UNINSTALL_KEY}" PluginModule
  ${If} $0 != ""
    Delete $0
    ${If} ${FileExists} $0
      !insertmacro DETAIL_PATH "Could not remove:" $0
      Abort
    ${EndIf}
    !insertmacro DETAIL_PATH "Removed the plug-in:" $0
    ${GetParent} $0 $1
    RMDir $1
  ${EndIf}
  ; The plug-in folder's levels that the setup made, when they are left empty.
  ReadRegStr $0 HKLM "${KELVANE_UNINSTALL_KEY}" PluginFolder
  ReadRegStr $1 HKLM "${KELVANE_UNINSTALL_KEY}" PluginFolderMade
  !insertmacro REMOVE_MADE_FOLDERS $0 $1
  ; $INSTDIR is the uninstaller's own folder.
  Delete "$INSTDIR\${KELVANE_CHECK_FILE}"
  Delete "$INSTDIR\INSTALL.txt"
  !insertmacro DETAIL "Removed ${KELVANE_CHECK_FILE}, INSTALL.txt and the uninstaller from"
  !insertmacro DETAIL "    $INSTDIR"
  DeleteRegKey HKLM "${KELVANE_UNINSTALL_KEY}"
  DeleteRegKey HKLM "${KELVANE_ACTIVE_SETUP_KEY}"
  DeleteRegKey HKCU "${KELVANE_ACTIVE_SETUP_KEY}"
  ; The user's own record of done steps may have begun with ours; leave no empty keys.
  DeleteRegKey /ifempty HKCU "SOFTWARE\Microsoft\Active Setup\Installed Components"
  DeleteRegKey /ifempty HKCU "SOFTWARE\Microsoft\Active Setup"
  ${If} $EXEDIR == $INSTDIR
    Call un.RemoveSelfAfterExit
  ${Else}
    Delete "$INSTDIR\${KELVANE_UNINSTALLER}"
    RMDir $INSTDIR
  ${EndIf}
  SetErrorLevel ${EXIT_DONE}
SectionEnd

; Starts a copy of this uninstaller in the temporary folder that removes this one and
; its folder once this process has ended.
Function un.RemoveSelfAfterExit
  Push $0
  Push $1
  GetTempFileName $0
  CopyFiles /SILENT $EXEPATH $0
  System::Call 'kernel32::GetCurrentProcessId() i .r1'
  Exec '"$0" /S /CLEANUP=$1 _?=$INSTDIR'
  Pop $1
  Pop $0
FunctionEnd

; The copy's whole work: waits for the uninstaller to end, removes it and its folder,
; and leaves its own file to the system's next start.
Function un.CleanUp
  Push $0
  System::Call 'kernel32::OpenProcess(i ${SYNCHRONIZE}, i 0, i $0) p .r0'
  ${If} $0 P<> 0
    System::Call 'kernel32::WaitForSingleObject(p r0, i 60000) i'
    System::Call 'kernel32::CloseHandle(p r0)'
  ${EndIf}
  Delete "$INSTDIR\${KELVANE_UNINSTALLER}"
  RMDir $INSTDIR
  Delete /REBOOTOK $EXEPATH
  Pop $0
FunctionEnd

Function un.onInit
  SetRegView 64
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/CLEANUP=" $0
  ${IfNot} ${Errors}
    Call un.CleanUp
    SetErrorLevel ${EXIT_DONE}
    Quit
  ${EndIf}
  ReadRegStr $0 HKLM "${KELVANE_UNINSTALL_KEY}" PluginModule
  StrCpy $UninstallText "This removes the plug-in $0, and ${KELVANE_CHECK_FILE}, INSTALL.txt and the uninstaller from the folder below. Every user's settings file stays."
  Call un.RequireAdministrator
  ${If} ${Silent}
    Call un.WaitForHostToClose
  ${EndIf}
FunctionEnd

Function un.ConfirmPageLeave
  Call un.WaitForHostToClose
FunctionEnd
