; The setup's command line, read whole and checked before anything changes:
;   /S                   silent
;   /MODULE=PH6|PH7      the module (PH7 by default; an upgrade keeps the installed one)
;   /APPDIR=<folder>     the application's folder, quoted when it holds a blank
;   /D=<folder>          the plug-in folder: last, without quotation marks (NSIS reads it
;                        only so, and takes all the rest of the line as the folder)
; Anything else, or a value that cannot work, ends the setup with EXIT_BAD_OPTION and a
; message that names the option at fault.

Var ModuleOption    ; the value of /MODULE=, "" when not given
Var AppDirOption    ; the value of /APPDIR=, "" when not given
Var AppDirGiven     ; 1 when /APPDIR= was given
Var PluginDirGiven  ; 1 when /D= was given

; Stops the setup with EXIT_BAD_OPTION after saying why.
!macro BAD_OPTION text
  MessageBox MB_OK|MB_ICONSTOP "${text}$\r$\n$\r$\nThe setup takes /S, /MODULE=${KELVANE_EARLIER_GENERATION}|${KELVANE_LATER_GENERATION}, /APPDIR=$\"<folder>$\" and, last, /D=<folder> without quotation marks. Nothing was changed." /SD IDOK
  SetErrorLevel ${EXIT_BAD_OPTION}
  Quit
!macroend

; The command line as the system holds it, whole: NSIS cuts /D= off its own copy.
; Usage: Call RawCommandLine; Pop line
Function RawCommandLine
  Push $0
  System::Call 'kernel32::GetCommandLineW() w .r0'
  Exch $0
FunctionEnd

; Reads every argument after the program's name, as the system splits them, and
; checks each against the options above. /D= is taken as NSIS takes it: the rest of
; the line after " /D=".
Function ReadOptions
  Push $0
  Push $1
  Push $2
  Push $3
  Push $4
  Push $5
  Push $6
  Push $7
  StrCpy $ModuleOption ""
  StrCpy $AppDirOption ""
  StrCpy $AppDirGiven 0
  StrCpy $PluginDirGiven 0
  Call RawCommandLine
  Pop $6
  System::Call 'shell32::CommandLineToArgvW(w r6, *i .r1) p .r2'
  StrCpy $0 1
  StrCpy $7 ""  ; the option that a following word without "/" continues (a blank in it)
  ${DoWhile} $0 < $1
    IntOp $3 $0 * 8
    IntPtrOp $3 $2 + $3
    System::Call '*$3(p .r4)'
    System::Call '*$4(&w${NSIS_MAX_STRLEN} .r5)'
    IntOp $0 $0 + 1
    StrCpy $3 $5 1
    ${If} $PluginDirGiven = 1
      ${If} $3 == "/"
        System::Call 'kernel32::LocalFree(p r2)'
        !insertmacro BAD_OPTION "/D= must come last on the command line: $5 follows it."
      ${EndIf}
      ${Continue}
    ${EndIf}
    ${If} $3 != "/"
    ${AndIf} $7 == "/APPDIR="
      StrCpy $AppDirOption "$AppDirOption $5"
      ${Continue}
    ${EndIf}
    StrCpy $7 ""
    StrCpy $3 $5 8
    StrCpy $4 $5 "" 8
    ${If} $5 S== "/S"
    ${OrIf} $5 S== "/NCRC"
      ; NSIS's own.
    ${ElseIf} $3 == "/MODULE="
      ${If} $ModuleOption != ""
        !insertmacro BAD_OPTION "/MODULE= is given twice."
      ${EndIf}
      ${If} $4 != ${KELVANE_EARLIER_GENERATION}
      ${AndIf} $4 != ${KELVANE_LATER_GENERATION}
        !insertmacro BAD_OPTION "/MODULE= takes ${KELVANE_EARLIER_GENERATION} or ${KELVANE_LATER_GENERATION}, not $\"$4$\"."
      ${EndIf}
      StrCpy $ModuleOption $4
    ${ElseIf} $3 == "/APPDIR="
      ${If} $AppDirGiven = 1
        !insertmacro BAD_OPTION "/APPDIR= is given twice."
      ${EndIf}
      StrCpy $AppDirGiven 1
      StrCpy $AppDirOption $4
      StrCpy $7 "/APPDIR="
    ${Else}
      StrCpy $3 $5 3
      ${If} $3 S== "/D="
        StrCpy $PluginDirGiven 1
      ${Else}
        System::Call 'kernel32::LocalFree(p r2)'
        !insertmacro BAD_OPTION "$\"$5$\" is not an option of this setup."
      ${EndIf}
    ${EndIf}
  ${Loop}
  System::Call 'kernel32::LocalFree(p r2)'

  ${If} $AppDirGiven = 1
    Push $AppDirOption
    Call TrimTrailingBackslash
    Pop $AppDirOption
    Push $AppDirOption
    Call IsAbsoluteFolder
    Pop $0
    ${If} $0 = 0
      !insertmacro BAD_OPTION "/APPDIR= takes the full path of a folder (C:\... or \\server\share\...) without quotation marks inside, not $\"$AppDirOption$\"."
    ${EndIf}
    Push $AppDirOption
    Call IsSpellable
    Pop $0
    ${If} $0 = 0
      !insertmacro BAD_OPTION "/APPDIR= names a folder that this computer's language for non-Unicode programs cannot spell, and the plug-in reads its settings only in that language: $AppDirOption"
    ${EndIf}
  ${EndIf}

  ${If} $PluginDirGiven = 1
    ; NSIS reads /D= only unquoted and after a blank, and takes the rest of the line.
    ${WordFind} $6 " /D=" "-1}" $0
    ${If} $0 == $6
    ${OrIf} $0 == ""
      !insertmacro BAD_OPTION "/D= takes its folder without quotation marks, after a blank."
    ${EndIf}
    ClearErrors
    ${WordFind} $0 '"' "E+1" $1
    ${IfNot} ${Errors}
      !insertmacro BAD_OPTION "/D= takes its folder without quotation marks: $0"
    ${EndIf}
    Push $0
    Call TrimTrailingBackslash
    Pop $0
    Push $0
    Call IsAbsoluteFolder
    Pop $1
    ${If} $1 = 0
      !insertmacro BAD_OPTION "/D= takes the full path of a folder (C:\... or \\server\share\...), not $\"$0$\"."
    ${EndIf}
    Push $0
    Call FolderRoot
    Pop $1
    ${IfNot} ${FileExists} "$1\*.*"
      !insertmacro BAD_OPTION "/D= names a folder on a drive or share that cannot be reached: $1 ($0)."
    ${EndIf}
    StrCpy $INSTDIR $0
  ${EndIf}
  Pop $7
  Pop $6
  Pop $5
  Pop $4
  Pop $3
  Pop $2
  Pop $1
  Pop $0
FunctionEnd
