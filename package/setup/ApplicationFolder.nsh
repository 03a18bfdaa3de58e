; The companion's folder, which the settings file will name. A settings file that
; already works (its folder holds the companion) comes first: the setup never turns a
; working set-up into a broken one. Then the system's App Paths entry for the
; companion, the user's own (a per-user installation) before the machine's, and last
; its usual folder below Program Files. The page shows it to change; a folder without
; the companion gets a warning only, since the application may be installed later.

!define APP_PATHS_KEY "SOFTWARE\Microsoft\Windows\CurrentVersion\App Paths\${KELVANE_COMPANION_FILE}"

; The folder that a value names, as a full path: environment variables expanded, one
; pair of quotation marks removed, the companion's own path taken for its folder;
; "" when that is no full path.
; Usage: Push value; Call FolderFromValue; Pop folder
Function FolderFromValue
  Exch $0
  Push $1
  Push $0
  Call PathFromValue
  Pop $0
  ${GetFileName} $0 $1
  ${If} $1 == "${KELVANE_COMPANION_FILE}"
    ${GetParent} $0 $0
  ${EndIf}
  Push $0
  Call TrimTrailingBackslash
  Pop $0
  Push $0
  Call IsAbsoluteFolder
  Pop $1
  ${If} $1 = 0
    StrCpy $0 ""
  ${EndIf}
  Pop $1
  Exch $0
FunctionEnd

; The folder that the running user's settings file names when it holds the companion
; there; "" otherwise.
; Usage: Call WorkingSettingsFolder; Pop folder
Function WorkingSettingsFolder
  Push $0
  ReadINIStr $0 "${SETTINGS_PATH}" "${KELVANE_SETTINGS_SECTION}" "${KELVANE_SETTINGS_KEY}"
  Push $0
  Call FolderFromValue
  Pop $0
  ${If} $0 != ""
  ${AndIfNot} ${FileExists} "$0\${KELVANE_COMPANION_FILE}"
    StrCpy $0 ""
  ${EndIf}
  Exch $0
FunctionEnd

; The folder that App Paths registers in HKCU or HKLM: its default value (the
; program's path) or its Path value (the folder); "" when neither names one.
!macro APP_PATHS_FOLDER root
  ReadRegStr $0 ${root} "${APP_PATHS_KEY}" ""
  Push $0
  Call FolderFromValue
  Pop $0
  ${If} $0 == ""
    ReadRegStr $0 ${root} "${APP_PATHS_KEY}" "Path"
    Push $0
    Call FolderFromValue
    Pop $0
  ${EndIf}
!macroend

; Usage: Call DefaultApplicationFolder; Pop folder
Function DefaultApplicationFolder
  Push $0
  Call WorkingSettingsFolder
  Pop $0
  ${If} $0 == ""
    !insertmacro APP_PATHS_FOLDER HKCU
  ${EndIf}
  ${If} $0 == ""
    !insertmacro APP_PATHS_FOLDER HKLM
  ${EndIf}
  ${If} $0 == ""
    StrCpy $0 "$PROGRAMFILES64\${KELVANE_APPLICATION_FOLDER_NAME}"
  ${EndIf}
  Exch $0
FunctionEnd

Function ApplicationFolderPageLeave
  Push $AppDir
  Call TrimTrailingBackslash
  Pop $AppDir
  Push $AppDir
  Call IsAbsoluteFolder
  Pop $0
  ${If} $0 = 0
    MessageBox MB_OK|MB_ICONEXCLAMATION "Type the folder's full path, such as $PROGRAMFILES64\${KELVANE_APPLICATION_FOLDER_NAME}, without quotation marks."
    Abort
  ${EndIf}
  Push $AppDir
  Call IsSpellable
  Pop $0
  ${If} $0 = 0
    MessageBox MB_OK|MB_ICONEXCLAMATION "The plug-in cannot use $AppDir: this computer's language for non-Unicode programs cannot spell it, and the plug-in reads its settings only in that language. Choose a folder whose name it can spell."
    Abort
  ${EndIf}
  ${IfNot} ${FileExists} "$AppDir\${KELVANE_COMPANION_FILE}"
    MessageBox MB_YESNO|MB_ICONEXCLAMATION|MB_DEFBUTTON2 \
      "$AppDir does not hold ${KELVANE_COMPANION_FILE} (yet).$\r$\n$\r$\nThe plug-in starts the application from this folder. Use it anyway, for an application that you install there later?" \
      /SD IDYES IDYES keep
    Abort
  ${EndIf}
  keep:
  ; The last page before files change: the host must not hold the module open.
  Call WaitForHostToClose
FunctionEnd
