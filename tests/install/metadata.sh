# Shared by the install and package tests: what a desktop learns about the
# game and its coach from the files under a share/ folder. Source it (after
# xvfb-session.sh, for e2e_fail) and call check_metadata SHARE.

# The game stands among the games and with the typing tutors, so its entry
# has two main categories on purpose; desktop-file-validate hints that it may
# then show twice in a menu, which is what is meant. Any other line fails.
metadata_wanted_hint=': hint: value "Game;ArcadeGame;Education;" for key "Categories" in group "Desktop Entry" contains more than one main category; application might appear more than once in the application menu'

# check_metadata SHARE: both desktop entries clean under desktop-file-validate,
# both AppStream components clean under appstreamcli's pedantic checks (which
# also fetch every address they name), MIT in both, and every icon they name
# installed in hicolor at every size with a clear ground.
check_metadata() {
  local share="$1" icon size file report entry component
  for icon in kestrava kestrava-coach; do
    for size in 16 32 48 64 128 256; do
      file="$share/icons/hicolor/${size}x$size/apps/$icon.png"
      [ -e "$file" ] || e2e_fail "no $size px $icon icon"
      [ "$(identify -format '%wx%h' "$file")" = "${size}x$size" ] || e2e_fail "the $size px $icon icon has another size"
      # A clear ground, not a white square on a dark panel.
      [ "$(convert "$file" -format '%[fx:p{0,0}.a]' info:)" = 0 ] || e2e_fail "the $size px $icon icon has an opaque ground"
    done
  done

  for entry in org.kestrava.Kestrava org.kestrava.Coach; do
    file="$share/applications/$entry.desktop"
    [ -e "$file" ] || e2e_fail "no desktop entry $entry"
    report="$(desktop-file-validate "$file" 2>&1 | grep -vxF "$file$metadata_wanted_hint" || true)"
    [ -z "$report" ] || e2e_fail "desktop-file-validate: $report"
    icon="$(sed -n 's/^Icon=//p' "$file")"
    [ -e "$share/icons/hicolor/256x256/apps/$icon.png" ] || e2e_fail "$entry names the icon $icon, which is not installed"
  done
  grep -qx 'Categories=Game;ArcadeGame;Education;' "$share/applications/org.kestrava.Kestrava.desktop" \
    || e2e_fail "the game's entry is not among both the games and the educational programs"
  grep -qx 'Icon=kestrava-coach' "$share/applications/org.kestrava.Coach.desktop" || e2e_fail "the coach's entry has not its own icon"

  for component in org.kestrava.kestrava org.kestrava.coach; do
    file="$share/metainfo/$component.metainfo.xml"
    [ -e "$file" ] || e2e_fail "no AppStream component $component"
    report="$(appstreamcli validate --pedantic "$file" 2>&1)" || e2e_fail "appstreamcli validate --pedantic $component: $report"
    grep -q '<project_license>MIT</project_license>' "$file" || e2e_fail "$component does not say MIT"
    entry="$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$file")"
    [ -e "$share/applications/$entry" ] || e2e_fail "$component launches $entry, which is not installed"
    icon="$(sed -n 's:.*<icon type="stock">\(.*\)</icon>.*:\1:p' "$file")"
    grep -qx "Icon=$icon" "$share/applications/$entry" || e2e_fail "$component names the icon $icon, its entry another"
  done
}
