#!/usr/bin/env bash
# Makes the locales the tests run under, where they are missing: ru_RU.UTF-8
# (the window's own language, a decimal comma) and de_DE.UTF-8 (a decimal
# comma too). Needs the `locales` package (scripts/install-deps.sh); uses
# sudo when not run as root.
set -euo pipefail

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
else
  as_root=(sudo)
fi
for locale in ru_RU de_DE; do
  # locale -a spells UTF-8 as "utf8".
  if ! locale -a 2>/dev/null | grep -qx "$locale.utf8"; then
    echo "Making the locale $locale.UTF-8"
    "${as_root[@]}" localedef -i "$locale" -f UTF-8 "$locale.UTF-8"
  fi
done
