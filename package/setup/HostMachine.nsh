; Which module the later generation gets on this computer. The host loads only modules
; of its own machine: an ARM64 host only the ARM64 module, an x64 one (also in emulation
; on Windows on ARM) only the x64 one. The host program that App Paths registers
; decides, judged by the check program (--host-machine) as its step 5 judges each
; installation's program; with none registered, the system does, since the host installs
; as an ARM64 program on Windows on ARM. The earlier generation has an x64 module only.

!include x64.nsh

; The host registers its program for the computer, not per user.
!define HOST_APP_PATHS_KEY "SOFTWARE\Microsoft\Windows\CurrentVersion\App Paths\${KELVANE_HOST_PROCESS}"

Var LaterModule   ; the later generation's module for this computer, without .8be
Var HostProgram   ; the registered host program that decided; "" when the system did

; 1 when path is a full path that names a file (not a folder), else 0.
; Usage: Push path; Call IsFullFilePath; Pop result
Function IsFullFilePath
  Exch $0
  Push $1
  Push $0
  Call IsAbsoluteFolder
  Pop $1
  ${If} $1 = 1
  ${AndIf} ${FileExists} $0
  ${AndIfNot} ${FileExists} "$0\*.*"
    StrCpy $0 1
  ${Else}
    StrCpy $0 0
  ${EndIf}
  Pop $1
  Exch $0
FunctionEnd

; The host program that App Paths registers: its default value (the program's path),
; else the program in its Path value (the program's folder); "" when neither names a
; file that exists.
; Usage: Call RegisteredHostProgram; Pop path
Function RegisteredHostProgram
  Push $0
  Push $1
  ReadRegStr $0 HKLM "${HOST_APP_PATHS_KEY}" ""
  Push $0
  Call PathFromValue
  Pop $0
  Push $0
  Call IsFullFilePath
  Pop $1
  ${If} $1 = 0
    ReadRegStr $0 HKLM "${HOST_APP_PATHS_KEY}" Path
    Push $0
    Call PathFromValue
    Call TrimTrailingBackslash
    Pop $0
    StrCpy $0 "$0\${KELVANE_HOST_PROCESS}"
    Push $0
    Call IsFullFilePath
    Pop $1
    ${If} $1 = 0
      StrCpy $0 ""
    ${EndIf}
  ${EndIf}
  Pop $1
  Exch $0
FunctionEnd

; Sets LaterModule and HostProgram. The check program must be in $PLUGINSDIR.
Function DecideLaterModule
  Push $0
  StrCpy $LaterModule ${KELVANE_LATER_MODULE}
  Call RegisteredHostProgram
  Pop $HostProgram
  StrCpy $0 ""
  ${If} $HostProgram != ""
    nsExec::Exec '"$PLUGINSDIR\${KELVANE_CHECK_FILE}" --host-machine "$HostProgram"'
    Pop $0
  ${EndIf}
  ${If} $0 == 15
    StrCpy $LaterModule ${KELVANE_LATER_ARM64_MODULE}
  ${ElseIf} $0 != 0
    ; No registered program, or one that the check program could not judge.
    StrCpy $HostProgram ""
    ${If} ${IsNativeARM64}
      StrCpy $LaterModule ${KELVANE_LATER_ARM64_MODULE}
    ${EndIf}
  ${EndIf}
  Pop $0
FunctionEnd

; The details' lines on the machine: which host decided, and that the earlier
; generation has no ARM64 module when an ARM64 host gets it.
Function DetailHostMachine
  ${If} $HostProgram != ""
    ${If} $LaterModule == ${KELVANE_LATER_ARM64_MODULE}
      !insertmacro DETAIL_PATH "${KELVANE_HOST_NAME} here is an ARM64 program, which loads only ARM64 modules:" $HostProgram
    ${Else}
      !insertmacro DETAIL_PATH "${KELVANE_HOST_NAME} here loads x64 modules:" $HostProgram
    ${EndIf}
  ${ElseIf} $LaterModule == ${KELVANE_LATER_ARM64_MODULE}
    !insertmacro DETAIL "No ${KELVANE_HOST_NAME} is registered; on this Windows on ARM it runs as an ARM64 program."
  ${EndIf}
  ${If} $Module == ${KELVANE_EARLIER_MODULE}
  ${AndIf} $LaterModule == ${KELVANE_LATER_ARM64_MODULE}
    !insertmacro DETAIL "The earlier generation has no ARM64 module:"
    !insertmacro DETAIL "    ${KELVANE_EARLIER_MODULE}${KELVANE_MODULE_SUFFIX} loads only in an x64 ${KELVANE_HOST_NAME}."
  ${EndIf}
FunctionEnd
