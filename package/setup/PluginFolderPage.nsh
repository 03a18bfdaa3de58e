; The page that chooses where the module goes and which one: the shared plug-in folder
; or the Plug-ins folder of one registered installation of the host (the generations
; found are listed), or any folder typed or browsed to; the later generation's module
; or the earlier one's.

; Installations offered as a choice of their own; more are listed and can be browsed to.
!define HOST_CHOICES 4

Var PluginFolderField
Var LaterModuleChoice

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

; One radio button for a folder: text in $1, folder in $2, at the height in $4.
!macro FOLDER_CHOICE
  ${NSD_CreateRadioButton} 8u $4u -8u 10u $1
  Pop $3
  nsDialogs::SetUserData $3 $2
  ${NSD_OnClick} $3 OnFolderChoice
  ${If} $2 == $INSTDIR
    ${NSD_Check} $3
  ${EndIf}
  IntOp $4 $4 + 11
!macroend

Function PluginFolderPage
  !insertmacro MUI_HEADER_TEXT "Plug-in folder" "Where ${KELVANE_HOST_NAME} finds the plug-in, and which module it gets."
  nsDialogs::Create 1018
  Pop $0
  ${If} $0 == error
    Abort
  ${EndIf}

  ; The generations registered, in the order the registry gives them.
  StrCpy $0 0
  StrCpy $5 ""
  ${Do}
    EnumRegKey $1 HKLM "${KELVANE_HOST_REGISTRY_KEY}" $0
    ${If} $1 == ""
      ${Break}
    ${EndIf}
    ${If} $5 == ""
      StrCpy $5 $1
    ${Else}
      StrCpy $5 "$5, $1"
    ${EndIf}
    IntOp $0 $0 + 1
  ${Loop}
  ${If} $5 == ""
    StrCpy $5 "none"
  ${EndIf}
  ${NSD_CreateLabel} 0 0 100% 18u "Installations of ${KELVANE_HOST_NAME} registered on this computer: $5.$\r$\nInstall the plug-in for every generation, or for one:"
  Pop $0

  StrCpy $4 20
  StrCpy $1 "Every generation: the shared plug-in folder (recommended)"
  StrCpy $2 "$COMMONFILES64\${KELVANE_SHARED_PLUGIN_FOLDER}"
  !insertmacro FOLDER_CHOICE
  ${NSD_AddStyle} $3 ${WS_GROUP}
  StrCpy $0 0
  ${Do}
    EnumRegKey $1 HKLM "${KELVANE_HOST_REGISTRY_KEY}" $0
    ${If} $1 == ""
    ${OrIf} $0 >= ${HOST_CHOICES}
      ${Break}
    ${EndIf}
    Push $1
    Call HostPluginFolder
    Pop $2
    ${If} $2 != ""
      StrCpy $1 "${KELVANE_HOST_NAME} $1 only: its ${KELVANE_HOST_PLUGINS_FOLDER} folder"
      !insertmacro FOLDER_CHOICE
    ${EndIf}
    IntOp $0 $0 + 1
  ${Loop}

  ${NSD_CreateDirRequest} 0 $4u -60u 12u $INSTDIR
  Pop $PluginFolderField
  ${NSD_AddStyle} $PluginFolderField ${WS_GROUP}
  ${NSD_CreateBrowseButton} -55u $4u 55u 13u "Browse..."
  Pop $0
  ${NSD_OnClick} $0 OnBrowsePluginFolder
  IntOp $4 $4 + 15
  ${NSD_CreateLabel} 0 $4u 100% 10u "The module goes into a folder $\"${KELVANE_PLUGIN_SUBFOLDER}$\" inside it."
  Pop $0

  ${NSD_CreateLabel} 0 104u 100% 10u "Module:"
  Pop $0
  ${NSD_CreateRadioButton} 8u 115u -8u 10u "For the later generation: ${KELVANE_LATER_MODULE}.8be (About box ${KELVANE_LATER_ABOUT_VERSION})"
  Pop $LaterModuleChoice
  ${NSD_AddStyle} $LaterModuleChoice ${WS_GROUP}
  ${NSD_CreateRadioButton} 8u 126u -8u 10u "For the earlier generation: ${KELVANE_EARLIER_MODULE}.8be (About box ${KELVANE_EARLIER_ABOUT_VERSION})"
  Pop $0
  ${If} $Module == ${KELVANE_EARLIER_MODULE}
    ${NSD_Check} $0
  ${Else}
    ${NSD_Check} $LaterModuleChoice
  ${EndIf}
  nsDialogs::Show
FunctionEnd

Function PluginFolderPageLeave
  ${NSD_GetText} $PluginFolderField $0
  Push $0
  Call TrimTrailingBackslash
  Pop $0
  Push $0
  Call IsAbsoluteFolder
  Pop $1
  ${If} $1 = 0
    MessageBox MB_OK|MB_ICONEXCLAMATION "Choose a folder with its full path, such as C:\Program Files\Common Files\${KELVANE_SHARED_PLUGIN_FOLDER}."
    Abort
  ${EndIf}
  StrCpy $INSTDIR $0
  ${NSD_GetState} $LaterModuleChoice $0
  ${If} $0 == ${BST_CHECKED}
    StrCpy $Module ${KELVANE_LATER_MODULE}
  ${Else}
    StrCpy $Module ${KELVANE_EARLIER_MODULE}
  ${EndIf}
FunctionEnd
