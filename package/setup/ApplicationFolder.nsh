; The companion's folder, which the settings file will name: where the system's App
; Paths entry for the companion points, else its usual folder below Program Files.
; The page shows it to change; a folder without the companion gets a warning only,
; since the application may be installed later.

!define APP_PATHS_KEY "SOFTWARE\Microsoft\Windows\CurrentVersion\App Paths\${KELVANE_COMPANION_FILE}"

; Usage: Call DefaultApplicationFolder; Pop folder
Function DefaultApplicationFolder
  Push $0
  ; The default value is the program's full path; Path, when present, its folder.
  ReadRegStr $0 HKLM "${APP_PATHS_KEY}" ""
  ${If} $0 != ""
    ; A path in quotation marks is taken without them.
    ${WordReplace} $0 '"' "" "+" $0
    ${GetParent} $0 $0
  ${Else}
    ReadRegStr $0 HKLM "${APP_PATHS_KEY}" "Path"
  ${EndIf}
  ${If} $0 == ""
    StrCpy $0 "$PROGRAMFILES64\${KELVANE_APPLICATION_FOLDER_NAME}"
  ${EndIf}
  Push $0
  Call TrimTrailingBackslash
  Exch
  Pop $0
FunctionEnd

Function ApplicationFolderPageLeave
  Push $AppDir
  Call TrimTrailingBackslash
  Pop $AppDir
  ${IfNot} ${FileExists} "$AppDir\${KELVANE_COMPANION_FILE}"
    MessageBox MB_YESNO|MB_ICONEXCLAMATION \
      "$AppDir does not hold ${KELVANE_COMPANION_FILE} (yet).$\r$\n$\r$\nThe plug-in starts the application from this folder. Use it anyway, for an application that you install there later?" \
      /SD IDYES IDYES keep
    Abort
  ${EndIf}
  keep:
  ; The last page before files change: the host must not hold the module open.
  Call WaitForHostToClose
FunctionEnd
