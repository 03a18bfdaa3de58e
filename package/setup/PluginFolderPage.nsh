; The page that chooses where the module goes and which one: the shared plug-in folder,
; the Plug-ins folder of a registered installation of the host (those the plan offers,
; newest first), or any folder typed or browsed to; the later generation's module (the
; one for this computer's host) or the earlier one's. The choice follows the folder
; field: typing another folder clears it. Leaving the page asks the plan again.

Var PluginFolderDialog
Var PluginFolderField
Var LaterModuleChoice

; Checks the folder choice whose folder the field names, and no other.
Function OnPluginFolderEdited
  Pop $0
  ${NSD_GetText} $PluginFolderField $1
  StrCpy $2 0
  ${Do}
    FindWindow $2 "Button" "" $PluginFolderDialog $2
    ${If} $2 = 0
      ${Break}
    ${EndIf}
    nsDialogs::GetUserData $2
    Pop $3
    ${If} $3 != ""
      ${If} $3 == $1
      ${OrIf} "$3\" == $1
        ${NSD_Check} $2
      ${Else}
        ${NSD_Uncheck} $2
      ${EndIf}
    ${EndIf}
  ${Loop}
FunctionEnd

; A folder choice sets the folder field to its folder.
Function OnFolderChoice
  Exch $0
  nsDialogs::GetUserData $0
  Pop $0
  ${NSD_SetText} $PluginFolderField $0
  Pop $0
FunctionEnd

Function OnBrowsePluginFolder
  Pop $0
  ${NSD_GetText} $PluginFolderField $0
  nsDialogs::SelectFolderDialog "Choose the plug-in folder" $0
  Pop $0
  ${If} $0 != error
    ${NSD_SetText} $PluginFolderField $0
  ${EndIf}
FunctionEnd

; One radio button for a folder: text in $1, folder in $2, at the height in $4; the
; plan's folder in $5 is checked.
!macro FOLDER_CHOICE
  ${NSD_CreateRadioButton} 8u $4u -8u 10u $1
  Pop $3
  nsDialogs::SetUserData $3 $2
  ${NSD_OnClick} $3 OnFolderChoice
  ${If} $2 == $5
    ${NSD_Check} $3
  ${EndIf}
  IntOp $4 $4 + 11
!macroend

Function PluginFolderPage
  !insertmacro MUI_HEADER_TEXT "Plug-in folder" "Where ${KELVANE_HOST_NAME} finds the plug-in, and which module it gets."
  nsDialogs::Create 1018
  Pop $PluginFolderDialog
  ${If} $PluginFolderDialog == error
    Abort
  ${EndIf}
  ReadINIStr $5 "${PLAN}" Plan PluginFolder

  ${NSD_CreateLabel} 0 0 100% 18u "Install the plug-in for every generation of ${KELVANE_HOST_NAME} on this computer, or for one. The module goes into a folder $\"${KELVANE_PLUGIN_SUBFOLDER}$\" inside the folder chosen:"
  Pop $0
  StrCpy $4 20
  StrCpy $1 "Every generation: the shared plug-in folder (recommended)"
  ReadINIStr $2 "${PLAN}" Hosts Shared
  !insertmacro FOLDER_CHOICE
  ${NSD_AddStyle} $3 ${WS_GROUP}

  ; The registered installations that the plan offers, newest first.
  StrCpy $R9 1
  ${Do}
    ReadINIStr $1 "${PLAN}" Hosts $R9
    ${If} $1 == ""
      ${Break}
    ${EndIf}
    ReadINIStr $2 "${PLAN}" Hosts "Folder$R9"
    StrCpy $1 "$1 only: its ${KELVANE_HOST_PLUGINS_FOLDER} folder"
    !insertmacro FOLDER_CHOICE
    IntOp $R9 $R9 + 1
  ${Loop}
  ReadINIStr $0 "${PLAN}" Hosts Others
  ${If} $0 > 0
    ${NSD_CreateLabel} 8u $4u -8u 10u "$0 older installations are not listed: type or browse to the ${KELVANE_HOST_PLUGINS_FOLDER} folder of one."
    Pop $0
    IntOp $4 $4 + 11
  ${EndIf}

  IntOp $4 $4 + 2
  ${NSD_CreateDirRequest} 0 $4u -60u 12u $5
  Pop $PluginFolderField
  ${NSD_AddStyle} $PluginFolderField ${WS_GROUP}
  ${NSD_OnChange} $PluginFolderField OnPluginFolderEdited
  ${NSD_CreateBrowseButton} -55u $4u 55u 13u "Browse..."
  Pop $0
  ${NSD_OnClick} $0 OnBrowsePluginFolder
  IntOp $4 $4 + 16

  ; Each text on one row: the machine on the label, the file on the choice.
  ReadINIStr $0 "${PLAN}" Plan HostArm64
  ReadINIStr $6 "${PLAN}" Plan LaterModule
  ${If} $0 == 1
    StrCpy $1 "Module, for ${KELVANE_HOST_NAME} here, an ARM64 program:"
    StrCpy $2 "x64 only; About box ${KELVANE_EARLIER_ABOUT_VERSION}"
  ${Else}
    StrCpy $1 "Module:"
    StrCpy $2 "About box ${KELVANE_EARLIER_ABOUT_VERSION}"
  ${EndIf}
  ${NSD_CreateLabel} 0 $4u 100% 10u $1
  Pop $0
  IntOp $4 $4 + 11
  ${NSD_CreateRadioButton} 8u $4u -8u 10u "For the later generation: $6 (About box ${KELVANE_LATER_ABOUT_VERSION})"
  Pop $LaterModuleChoice
  ${NSD_AddStyle} $LaterModuleChoice ${WS_GROUP}
  IntOp $4 $4 + 11
  ${NSD_CreateRadioButton} 8u $4u -8u 10u "For the earlier generation: ${KELVANE_EARLIER_MODULE}${KELVANE_MODULE_SUFFIX} ($2)"
  Pop $0
  ReadINIStr $1 "${PLAN}" Plan Generation
  ${If} $1 == ${KELVANE_EARLIER_GENERATION}
    ${NSD_Check} $0
  ${Else}
    ${NSD_Check} $LaterModuleChoice
  ${EndIf}
  nsDialogs::Show
FunctionEnd

Function PluginFolderPageLeave
  ${NSD_GetText} $PluginFolderField $ChosenPluginFolder
  ${NSD_GetState} $LaterModuleChoice $0
  ${If} $0 == ${BST_CHECKED}
    StrCpy $ChosenGeneration ${KELVANE_LATER_GENERATION}
  ${Else}
    StrCpy $ChosenGeneration ${KELVANE_EARLIER_GENERATION}
  ${EndIf}
  Call Plan
  Push PluginFolderPage
  Call StopAt
  Pop $0
  ${If} $0 != 0
    Abort
  ${EndIf}
FunctionEnd
