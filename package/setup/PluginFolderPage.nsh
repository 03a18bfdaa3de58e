; The page that chooses where the module goes and which one: the shared plug-in folder
; or the Plug-ins folder of one registered installation of the host, named as its
; folder is (newest first; keys that name no folder are left out), or any folder typed
; or browsed to; the later generation's module (the one for this computer's host,
; HostMachine.nsh) or the earlier one's. The choice follows the folder field: typing
; another folder clears it.

; Installations offered as a choice of their own; more are counted and can be browsed to.
!define HOST_CHOICES 4

Var PluginFolderDialog
Var PluginFolderField
Var LaterModuleChoice

; How a user knows an installation: the name of its application folder ("Adobe
; Photoshop 2019"), else the host's name and its key.
; Usage: Push generation; Call HostDisplayName; Pop name
Function HostDisplayName
  Exch $0
  Push $1
  Push $0
  Push ApplicationPath
  Call HostValue
  Pop $1
  ${GetFileName} $1 $1
  ${If} $1 == ""
    StrCpy $1 "${KELVANE_HOST_NAME} $0"
  ${EndIf}
  StrCpy $0 $1
  Pop $1
  Exch $0
FunctionEnd

; The newest registered installation with a plug-in folder that is not yet in the
; list of picked ones ("|gen|gen|"), by the number its key begins with; "" when none.
; Usage: Push picked; Call NewestUnpicked; Pop generation
Function NewestUnpicked
  Exch $0
  Push $1
  Push $2
  Push $3
  Push $4
  Push $5
  StrCpy $3 ""
  StrCpy $4 -1
  StrCpy $1 0
  ${Do}
    EnumRegKey $2 HKLM "${KELVANE_HOST_REGISTRY_KEY}" $1
    ${If} $2 == ""
      ${Break}
    ${EndIf}
    IntOp $1 $1 + 1
    ClearErrors
    ${WordFind} $0 "|$2|" "E*" $5
    ${IfNot} ${Errors}
      ${Continue}
    ${EndIf}
    Push $2
    Call HostPluginFolder
    Pop $5
    ${If} $5 == ""
      ${Continue}
    ${EndIf}
    IntOp $5 $2 + 0
    ${If} $5 > $4
      StrCpy $4 $5
      StrCpy $3 $2
    ${EndIf}
  ${Loop}
  StrCpy $0 $3
  Pop $5
  Pop $4
  Pop $3
  Pop $2
  Pop $1
  Exch $0
FunctionEnd

; Checks the folder choice whose folder the field names, and no other.
Function OnPluginFolderEdited
  Pop $0
  ${NSD_GetText} $PluginFolderField $1
  Push $1
  Call TrimTrailingBackslash
  Pop $1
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
  Pop $PluginFolderDialog
  ${If} $PluginFolderDialog == error
    Abort
  ${EndIf}

  ${NSD_CreateLabel} 0 0 100% 18u "Install the plug-in for every generation of ${KELVANE_HOST_NAME} on this computer, or for one. The module goes into a folder $\"${KELVANE_PLUGIN_SUBFOLDER}$\" inside the folder chosen:"
  Pop $0
  StrCpy $4 20
  StrCpy $1 "Every generation: the shared plug-in folder (recommended)"
  StrCpy $2 "$COMMONFILES64\${KELVANE_SHARED_PLUGIN_FOLDER}"
  !insertmacro FOLDER_CHOICE
  ${NSD_AddStyle} $3 ${WS_GROUP}

  ; The registered installations, newest first.
  StrCpy $5 "|"
  StrCpy $6 0
  ${Do}
    Push $5
    Call NewestUnpicked
    Pop $0
    ${If} $0 == ""
      ${Break}
    ${EndIf}
    StrCpy $5 "$5$0|"
    IntOp $6 $6 + 1
    ${If} $6 <= ${HOST_CHOICES}
      Push $0
      Call HostPluginFolder
      Pop $2
      Push $0
      Call HostDisplayName
      Pop $1
      StrCpy $1 "$1 only: its ${KELVANE_HOST_PLUGINS_FOLDER} folder"
      !insertmacro FOLDER_CHOICE
    ${EndIf}
  ${Loop}
  ${If} $6 > ${HOST_CHOICES}
    IntOp $6 $6 - ${HOST_CHOICES}
    ${NSD_CreateLabel} 8u $4u -8u 10u "$6 older installations are not listed: type or browse to the ${KELVANE_HOST_PLUGINS_FOLDER} folder of one."
    Pop $0
    IntOp $4 $4 + 11
  ${EndIf}

  IntOp $4 $4 + 2
  ${NSD_CreateDirRequest} 0 $4u -60u 12u $INSTDIR
  Pop $PluginFolderField
  ${NSD_AddStyle} $PluginFolderField ${WS_GROUP}
  ${NSD_OnChange} $PluginFolderField OnPluginFolderEdited
  ${NSD_CreateBrowseButton} -55u $4u 55u 13u "Browse..."
  Pop $0
  ${NSD_OnClick} $0 OnBrowsePluginFolder
  IntOp $4 $4 + 16

  ; Each text on one row: the machine on the label, the file on the choice.
  ${If} $LaterModule == ${KELVANE_LATER_ARM64_MODULE}
    StrCpy $1 "Module, for ${KELVANE_HOST_NAME} here, an ARM64 program:"
    StrCpy $2 "x64 only; About box ${KELVANE_EARLIER_ABOUT_VERSION}"
  ${Else}
    StrCpy $1 "Module:"
    StrCpy $2 "About box ${KELVANE_EARLIER_ABOUT_VERSION}"
  ${EndIf}
  ${NSD_CreateLabel} 0 $4u 100% 10u $1
  Pop $0
  IntOp $4 $4 + 11
  ${NSD_CreateRadioButton} 8u $4u -8u 10u "For the later generation: $LaterModule.8be (About box ${KELVANE_LATER_ABOUT_VERSION})"
  Pop $LaterModuleChoice
  ${NSD_AddStyle} $LaterModuleChoice ${WS_GROUP}
  IntOp $4 $4 + 11
  ${NSD_CreateRadioButton} 8u $4u -8u 10u "For the earlier generation: ${KELVANE_EARLIER_MODULE}.8be ($2)"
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
    MessageBox MB_OK|MB_ICONEXCLAMATION "Choose a folder with its full path, such as $COMMONFILES64\${KELVANE_SHARED_PLUGIN_FOLDER}, without quotation marks."
    Abort
  ${EndIf}
  Push $0
  Call FolderRoot
  Pop $1
  ${IfNot} ${FileExists} "$1\*.*"
    MessageBox MB_OK|MB_ICONEXCLAMATION "$1 cannot be reached. Choose a folder on a drive or share that exists."
    Abort
  ${EndIf}
  StrCpy $INSTDIR $0
  ${NSD_GetState} $LaterModuleChoice $0
  ${If} $0 == ${BST_CHECKED}
    StrCpy $Module $LaterModule
  ${Else}
    StrCpy $Module ${KELVANE_EARLIER_MODULE}
  ${EndIf}
FunctionEnd
