# Sourced by play.sh and test.sh: installs the Debian packages the build needs, only those missing.
zv_packages="cmake ninja-build g++ clang clang-format pkg-config ccache libsdl2-dev libx11-dev libxrender-dev liblzo2-dev libpng-dev libfreetype-dev
fonts-dejavu-core libsodium-dev libgtest-dev libgmock-dev googletest libbenchmark-dev libpixman-1-dev libclang-rt-14-dev
libjpeg62-turbo-dev libgif-dev universal-ctags xvfb xauth"

zv_install_missing() {
  local missing=()
  for p in $zv_packages; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}
