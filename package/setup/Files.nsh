; Carrying out the plan's files. Each file is written beside its name and renamed into
; place, so that a setup that ends midway leaves the old file or the new one, never a
; part of one; what a failed install changed is put back from the setup's temporary
; folder, where everything it replaces or removes is kept first.

!define KEPT "$PLUGINSDIR\kept"
!define REMOVED_LIST "$PLUGINSDIR\kept\removed.txt"
!define MOVEFILE_REPLACE_EXISTING_WRITE_THROUGH 9

; Copies source beside target and renames it over target in one step; sets the error
; flag when either fails, and leaves nothing beside target then.
!macro PLACE source target
  Push $R0
  System::Call 'kernel32::CopyFileW(w "${source}", w "${target}${KELVANE_NEW_SUFFIX}", i 0) i .R0'
  ${If} $R0 <> 0
    System::Call 'kernel32::MoveFileExW(w "${target}${KELVANE_NEW_SUFFIX}", w "${target}", i ${MOVEFILE_REPLACE_EXISTING_WRITE_THROUGH}) i .R0'
  ${EndIf}
  ${If} $R0 = 0
    Delete "${target}${KELVANE_NEW_SUFFIX}"
    SetErrors
  ${EndIf}
  Pop $R0
!macroend

; Removes path; sets the error flag when it is still there.
!macro REMOVE path
  Delete "${path}"
  ${If} ${FileExists} "${path}"
    SetErrors
  ${EndIf}
!macroend

; A path's folder and its name on lines of their own, so that the list shows each whole.
!macro DETAIL_PATH text path
  Push $R7
  Push $R8
  Push $R9
  StrCpy $R7 "${path}"
  ${GetParent} $R7 $R8
  ${GetFileName} $R7 $R9
  !insertmacro DETAIL "${text}"
  !insertmacro DETAIL "    $R8\"
  !insertmacro DETAIL "    $R9"
  Pop $R9
  Pop $R8
  Pop $R7
!macroend

; Removes folder and each level above it up to made, each only when empty: the levels
; that the setup made for its plug-in folder. Nothing when made is "" or not above it.
!macro REMOVE_MADE_FOLDERS folder made
  Push $R8
  Push $R9
  StrCpy $R8 "${folder}"
  StrLen $R9 "${made}"
  StrCpy $R9 $R8 $R9
  ${If} "${made}" != ""
  ${AndIf} $R9 == "${made}"
    ${Do}
      RMDir $R8
      ${If} $R8 == "${made}"
      ${OrIf} $R8 == ""
        ${Break}
      ${EndIf}
      ${GetParent} $R8 $R8
    ${Loop}
  ${EndIf}
  Pop $R9
  Pop $R8
!macroend

!macro KELVANE_REMOVE_EACH_FUNCTION un
; Removes each path that a section of the plan lists, in the details as removed or
; not; pushes the number that stayed.
Function ${un}RemoveEach
  Exch $0
  Push $1
  Push $R8
  Push $R9
  StrCpy $1 0
  StrCpy $R9 1
  ${Do}
    !insertmacro PLAN_ITEM $0
    ${If} $R8 == ""
      ${Break}
    ${EndIf}
    ClearErrors
    !insertmacro REMOVE $R8
    ${If} ${Errors}
      !insertmacro DETAIL_PATH "Could not remove (it is held open, or read-only):" $R8
      IntOp $1 $1 + 1
    ${Else}
      !insertmacro DETAIL_PATH "Removed:" $R8
    ${EndIf}
    IntOp $R9 $R9 + 1
  ${Loop}
  StrCpy $0 $1
  Pop $R9
  Pop $R8
  Pop $1
  Exch $0
FunctionEnd
!macroend
