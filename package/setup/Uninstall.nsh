; The uninstaller removes exactly what the setup put there: the module it installed,
; the check program, the guide, itself, its uninstall entry and the first-logon step.
; Every user's settings file (and its .bak) and the exchange folder stay: they are the
; users' own, and another installation may still use them.

Section Uninstall
  SetRegView 64
  ; Any way out before the end is a file that could not be removed.
  SetErrorLevel ${EXIT_FILE_ERROR}
  ReadRegStr $0 HKLM "${KELVANE_UNINSTALL_KEY}" PluginModule
  ${If} $0 != ""
    Delete $0
    ${If} ${FileExists} $0
      DetailPrint "Could not remove $0"
      Abort
    ${EndIf}
    ${GetParent} $0 $1
    RMDir $1
  ${EndIf}
  ; $INSTDIR is the uninstaller's own folder.
  Delete "$INSTDIR\${KELVANE_CHECK_FILE}"
  Delete "$INSTDIR\INSTALL.txt"
  Delete "$INSTDIR\${KELVANE_UNINSTALLER}"
  RMDir $INSTDIR
  DeleteRegKey HKLM "${KELVANE_UNINSTALL_KEY}"
  DeleteRegKey HKLM "${KELVANE_ACTIVE_SETUP_KEY}"
  DeleteRegKey HKCU "${KELVANE_ACTIVE_SETUP_KEY}"
  ; The user's own record of done steps may have begun with ours; leave no empty keys.
  DeleteRegKey /ifempty HKCU "SOFTWARE\Microsoft\Active Setup\Installed Components"
  DeleteRegKey /ifempty HKCU "SOFTWARE\Microsoft\Active Setup"
  SetErrorLevel ${EXIT_DONE}
SectionEnd

Function un.onInit
  SetRegView 64
  Call un.RequireAdministrator
  ${If} ${Silent}
    Call un.WaitForHostToClose
  ${EndIf}
FunctionEnd

Function un.ConfirmPageLeave
  Call un.WaitForHostToClose
FunctionEnd
