; The uninstaller carries out its own plan (UninstallPlan.h): it removes exactly what
; the setup put there and recorded, and only when it is the uninstaller registered for
; the installation. Every user's settings file (and its .bak) and the exchange folder
; stay: they are the users' own, and another installation may still use them. What
; cannot be removed (a file held open) is named, the exit code says so, and the entry
; and the uninstaller stay, so that the uninstall can be run again.
;
; The uninstall entry runs it in its own folder (_?=), so that whoever runs it waits
; for its work and gets its exit code. A program cannot remove its own file while it
; runs: a copy of it in the temporary folder, started last with /CLEANUP=<process id>,
; waits for it to end and then removes the uninstaller and its folder.

!define SYNCHRONIZE 0x00100000

Var UninstallText  ; the confirmation: what goes, and from where

Section Uninstall
  SetRegView 64
  SetErrorLevel ${SETUP_FILE_ERROR}
  SetDetailsPrint none
  Call un.PlanDetails
  ReadINIStr $ToolsDir "${PLAN}" Plan ToolsFolder
  Push Modules
  Call un.RemoveEach
  Pop $1
  Push Leftovers
  Call un.RemoveEach
  Pop $0
  IntOp $1 $1 + $0
  ReadINIStr $0 "${PLAN}" Plan ModuleFolder
  ${If} $0 != ""
    RMDir $0
  ${EndIf}
  ; The plug-in folder's levels that the setup made, when they are left empty.
  ReadINIStr $0 "${PLAN}" Plan PluginFolder
  ReadINIStr $2 "${PLAN}" Plan FolderMade
  !insertmacro REMOVE_MADE_FOLDERS $0 $2
  ClearErrors
  !insertmacro REMOVE "$ToolsDir\${KELVANE_CHECK_FILE}"
  !insertmacro REMOVE "$ToolsDir\${KELVANE_GUIDE_FILE}"
  ${If} ${Errors}
    !insertmacro DETAIL "Could not remove ${KELVANE_CHECK_FILE} or ${KELVANE_GUIDE_FILE} (held open, or read-only) from"
    !insertmacro DETAIL "    $ToolsDir"
    IntOp $1 $1 + 1
  ${Else}
    !insertmacro DETAIL "Removed ${KELVANE_CHECK_FILE}, ${KELVANE_GUIDE_FILE} and the uninstaller from"
    !insertmacro DETAIL "    $ToolsDir"
  ${EndIf}
  ${If} $1 > 0
    ; The entry and the uninstaller stay, so that the uninstall can finish later.
    !insertmacro DETAIL "Not everything was removed: close what holds the files above,"
    !insertmacro DETAIL "then uninstall again."
    Abort
  ${EndIf}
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
  SetErrorLevel ${SETUP_DONE}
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
    SetErrorLevel ${SETUP_DONE}
    Quit
  ${EndIf}
  Call un.OneAtATime
  ; The planner goes with the uninstaller, which must work whatever is left of the tools.
  InitPluginsDir
  SetOutPath "${PAYLOAD}"
  File "${KELVANE_STAGE}/${KELVANE_CHECK_FILE}"
  SetOutPath $TEMP
  Call un.Plan
  Push Start
  Call un.StopAt
  Pop $0
  ${If} $0 != 0
  ${OrIf} ${Silent}
    ReadINIStr $0 "${PLAN}" Plan Exit
    ${If} $0 != 0
      SetErrorLevel $0
      Quit
    ${EndIf}
  ${EndIf}
  ReadINIStr $UninstallText "${PLAN}" Plan Confirmation
FunctionEnd

; Just before the files go: the host must not hold the module open.
Function un.ConfirmPageLeave
  Push $0
  retry:
    Call un.Plan
    ReadINIStr $0 "${PLAN}" Files Exit
    ${If} $0 != 0
      ReadINIStr $1 "${PLAN}" Files Message
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$1" IDRETRY retry
      SetErrorLevel $0
      Quit
    ${EndIf}
  Pop $0
FunctionEnd
