; Folder paths as the setup takes them from the command line, the pages and the
; registry, and as it passes them on in a command line.

; A path without a trailing backslash, except a drive's root ("C:\").
; Usage: Push path; Call TrimTrailingBackslash; Pop path
Function TrimTrailingBackslash
  Exch $0
  Push $1
  StrLen $1 $0
  ${If} $1 > 3
    StrCpy $1 $0 1 -1
    ${If} $1 == "\"
      StrCpy $0 $0 -1
    ${EndIf}
  ${EndIf}
  Pop $1
  Exch $0
FunctionEnd

; 1 for a full path (a drive letter with a backslash, or \\server\share) that holds no
; quotation mark, which no Windows path can and which would end its argument in a
; command line; else 0.
; Usage: Push path; Call IsAbsoluteFolder; Pop result
Function IsAbsoluteFolder
  Exch $0
  Push $1
  Push $2
  StrCpy $1 $0 2 1
  StrCpy $2 $0 2
  ${If} $1 == ":\"
  ${OrIf} $2 == "\\"
    StrCpy $2 0
    ${Do}
      StrCpy $1 $0 1 $2
      ${If} $1 == ""
        StrCpy $0 1
        ${Break}
      ${ElseIf} $1 == '"'
        StrCpy $0 0
        ${Break}
      ${EndIf}
      IntOp $2 $2 + 1
    ${Loop}
  ${Else}
    StrCpy $0 0
  ${EndIf}
  Pop $2
  Pop $1
  Exch $0
FunctionEnd

; The folder as one quoted argument of a command line: a trailing backslash doubled,
; so that it does not escape the closing quotation mark ("C:\\" reads as C:\).
; Usage: Push folder; Call QuotedArgument; Pop argument
Function QuotedArgument
  Exch $0
  Push $1
  StrCpy $1 $0 1 -1
  ${If} $1 == "\"
    StrCpy $0 "$0\"
  ${EndIf}
  StrCpy $0 '"$0"'
  Pop $1
  Exch $0
FunctionEnd

; The path that a registry or settings value names: environment variables expanded and
; one pair of quotation marks around it removed.
; Usage: Push value; Call PathFromValue; Pop path
Function PathFromValue
  Exch $0
  Push $1
  ExpandEnvStrings $0 $0
  StrCpy $1 $0 1
  ${If} $1 == '"'
    StrCpy $1 $0 1 -1
    ${If} $1 == '"'
      StrCpy $0 $0 -1 1
    ${EndIf}
  ${EndIf}
  Pop $1
  Exch $0
FunctionEnd

; The drive ("C:") or the share ("\\server\share") of a full path.
; Usage: Push path; Call FolderRoot; Pop root
Function FolderRoot
  Exch $0
  Push $1
  StrCpy $1 $0 2
  ${If} $1 == "\\"
    ; The server and the share: the text before the fourth backslash.
    ${WordFind} "$0\" "\" "+2}" $1
    ${WordFind} $1 "\" "+2{" $1
    StrCpy $0 "\\$1"
  ${Else}
    StrCpy $0 $1
  ${EndIf}
  Pop $1
  Exch $0
FunctionEnd

; 1 when the system's ANSI code page spells the text exactly, as the plug-in must read
; it from its settings file; else 0. Converted without best-fit look-alikes, a character
; that the code page lacks becomes its default character, and the text read back differs.
; Usage: Push text; Call IsSpellable; Pop result
Function IsSpellable
  Exch $0
  Push $1
  Push $2
  ; WC_NO_BEST_FIT_CHARS; the ANSI text comes back as the setup's text, for comparison.
  System::Call 'kernel32::WideCharToMultiByte(i 0, i 0x400, w r0, i -1, m .r1, i ${NSIS_MAX_STRLEN}, p 0, p 0) i .r2'
  ${If} $2 = 0
  ${OrIf} $1 S!= $0
    StrCpy $0 0
  ${Else}
    StrCpy $0 1
  ${EndIf}
  Pop $2
  Pop $1
  Exch $0
FunctionEnd

; The details list: the setup's own lines only (the commands' own stay out, with
; SetDetailsPrint none around them), and a path as its folder and its name on lines of
; their own, so that the list shows each whole.
!macro DETAIL text
  SetDetailsPrint listonly
  DetailPrint "${text}"
  SetDetailsPrint none
!macroend

!macro DETAIL_PATH text path
  Push $R8
  Push $R9
  ${GetParent} "${path}" $R8
  ${GetFileName} "${path}" $R9
  SetDetailsPrint listonly
  DetailPrint "${text}"
  DetailPrint "    $R8\"
  DetailPrint "    $R9"
  SetDetailsPrint none
  Pop $R9
  Pop $R8
!macroend

; The highest level of a folder's path that does not exist yet ("" when the folder
; exists): what making the folder makes.
; Usage: Push folder; Call FirstMissingFolder; Pop folder
Function FirstMissingFolder
  Exch $0
  Push $1
  StrCpy $1 ""
  ${DoUntil} $0 == ""
    ${If} ${FileExists} "$0\*.*"
      ${Break}
    ${EndIf}
    StrCpy $1 $0
    ${GetParent} $0 $0
  ${Loop}
  StrCpy $0 $1
  Pop $1
  Exch $0
FunctionEnd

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
