; The setup writes below Program Files and into HKLM: without administrator rights it
; stops at once, having changed nothing.
!macro KELVANE_ADMINISTRATOR_FUNCTIONS un
Function ${un}RequireAdministrator
  Push $0
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 != "Admin"
    MessageBox MB_OK|MB_ICONSTOP "Run this with administrator rights: it writes below Program Files." /SD IDOK
    SetErrorLevel ${EXIT_NOT_ADMIN}
    Quit
  ${EndIf}
  Pop $0
FunctionEnd
!macroend
