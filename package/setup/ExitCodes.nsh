; The setup's and the uninstaller's exit codes, as administrators' deployment tools
; see them (INSTALL.txt and the README list them too). 1 is the installer's own code
; for a user who cancels.
!define EXIT_DONE 0
!define EXIT_CANCELLED 1
; The host runs: nothing was changed.
!define EXIT_HOST_RUNNING 2
; Not run with administrator rights: nothing was changed.
!define EXIT_NOT_ADMIN 3
; A command-line option that is not understood: nothing was changed.
!define EXIT_BAD_OPTION 4
; A file could not be copied or removed; the details list which.
!define EXIT_FILE_ERROR 5
; Installed, but the settings file could not be written for the user who ran the
; setup; the first-logon step tries again at that user's next logon.
!define EXIT_SETTINGS_NOT_WRITTEN 6
