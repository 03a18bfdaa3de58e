#!/usr/bin/env bash
# The settings file: one whose folder holds the application wins over App Paths, read
# as the plug-in reads it (UTF-8, as Notepad saves it, naming C:\Outils\Kelvane é), and
# no folder without the application replaces it; a folder that merely holds a folder
# named Kelvane 4.exe is no working one. App Paths of the user before the machine's,
# REG_EXPAND_SZ expanded. Each time the folder changes, the first-logon step's version
# grows, so that users who ran it get the new folder.
source "$(dirname "$0")/../fixtures.sh" "$@"
setup_begin
expect_setup 0
other_app="$drive_c/Apps/$KELVANE_APPLICATION_FOLDER_NAME"
other_windows="$(wine_windows_path "$other_app")"
companion_install "$build/tools/companion-standin/$KELVANE_COMPANION_FILE" "$other_app"
printf '[%s]\r\n%s=%s\r\n' "$KELVANE_SETTINGS_SECTION" "$KELVANE_SETTINGS_KEY" "$other_windows" >"$settings"
cp "$settings" "$work/settings.working"
version_before="$(reg_value "HKLM\\$active_setup_key" Version)"
expect_setup 0
cmp "$work/settings.working" "$settings" || fail "the setup replaced a working settings file: $(cat "$settings")"
version_other="$(reg_value "HKLM\\$active_setup_key" Version)"
[ "$version_other" != "$version_before" ] || fail "the first-logon step kept its version $version_before for a new folder"
[ "$(reg_value "HKCU\\$active_setup_key" Version)" = "$version_other" ] || fail "the user is not marked done for $version_other"
expect_setup 0 '/APPDIR="C:\No Kelvane here"'
cmp "$work/settings.working" "$settings" || fail "a folder without the application replaced a working one: $(cat "$settings")"
echo "setup: a working $KELVANE_SETTINGS_FILE kept (before App Paths, and against a folder without the application); version $version_before -> $version_other"

# UTF-8 with a byte-order mark, a folder with é: the plug-in reads it, so it works.
outils="$drive_c/Outils/Kelvane é"
companion_install "$build/tools/companion-standin/$KELVANE_COMPANION_FILE" "$outils"
printf '\xEF\xBB\xBF[%s]\r\n%s=C:\\Outils\\Kelvane \xC3\xA9\r\n' "$KELVANE_SETTINGS_SECTION" "$KELVANE_SETTINGS_KEY" >"$settings"
cp "$settings" "$work/settings.utf8"
rm -f "$settings.bak"
expect_setup 0
cmp "$work/settings.utf8" "$settings" || fail "the setup replaced a working UTF-8 settings file: $(od -c "$settings")"
[ ! -e "$settings.bak" ] || fail "the setup wrote $KELVANE_SETTINGS_FILE.bak for a file it kept"
echo "setup: a working UTF-8 $KELVANE_SETTINGS_FILE naming C:\\Outils\\Kelvane é kept, App Paths naming another folder"

# A folder that holds a folder named Kelvane 4.exe holds no application: App Paths wins.
rm "$outils/$KELVANE_COMPANION_FILE"
mkdir "$outils/$KELVANE_COMPANION_FILE"
expect_setup 0
[ "$(sed -n 's/\r$//; s/^ApplicationPath=//p' "$settings")" = "$app_windows" ] ||
  fail "with a folder named $KELVANE_COMPANION_FILE the settings file holds: $(cat "$settings")"
echo "setup: a folder named $KELVANE_COMPANION_FILE is no application: the settings file now names $app_windows"

rm "$settings"
setup_reg add "$app_paths_key" /ve /t REG_EXPAND_SZ /d '%SystemDrive%\Apps\Kelvane 4\Kelvane 4.exe' /f
expect_setup 0
[ "$(sed -n 's/\r$//; s/^ApplicationPath=//p' "$settings")" = "$other_windows" ] ||
  fail "with App Paths as REG_EXPAND_SZ the settings file holds: $(cat "$settings")"
setup_reg add "$app_paths_key" /ve /d "$(wine_windows_path "$app/$KELVANE_COMPANION_FILE")" /f
rm "$settings"
setup_reg add "$user_app_paths_key" /ve /d "$other_windows\\$KELVANE_COMPANION_FILE" /f
expect_setup 0
[ "$(sed -n 's/\r$//; s/^ApplicationPath=//p' "$settings")" = "$other_windows" ] ||
  fail "with App Paths of the user the settings file holds: $(cat "$settings")"
echo "setup: App Paths as REG_EXPAND_SZ and the user's App Paths give $other_windows"
