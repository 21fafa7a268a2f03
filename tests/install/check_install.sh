#!/usr/bin/env bash
# Installs a build tree into a fresh temporary prefix and checks what lands there: exactly the
# programs, their manual pages, the desktop entry, its AppStream metadata, the icon and the
# copyright and changelog files; an entry that validates and starts the installed binary; metadata
# and manual pages that validate; icons of the sizes their folders claim; programs that run from
# where they were put; and a manifest from which the documented uninstall removes every file.
#
#   check_install.sh BUILD_DIR CASE [PROGRAM...]
#
# CASE is "plain" (an ordinary prefix), "quoted" (a prefix with a space, $ and %, which the
# entry's Exec line has to quote and escape), "staged" (DESTDIR, as packagers install) or "package"
# (staged under /usr, then the Debian package built with CPack from the same tree must hold exactly
# those files, with its control fields, dependencies and no lintian error).
# PROGRAM names the programs this build is expected to install (empty names are skipped).
# TV_BINDIR, TV_DATADIR and TV_MANDIR give the build's layout under the prefix (bin, share and
# share/man by default).
set -euo pipefail
bindir=${TV_BINDIR:-bin}
share=${TV_DATADIR:-share}
mandir=${TV_MANDIR:-share/man}
app_id=org.pgmmovie.PgmMovie

build=$1
case=$2
shift 2
programs=()
for p in "$@"; do
    [ -n "$p" ] && programs+=("$p")
done

work=$(mktemp -d)
manifest=$build/install_manifest.txt
fail=0
bad() {
    echo "FAIL: $*"
    fail=1
}

# Installing rewrites the build tree's manifest, which the user may still need to uninstall a real
# install made from this tree: keep it and put it back, and let only one install run at a time.
exec 9>"$build/.install-lock"
flock 9
if [ -e "$manifest" ]; then
    cp -p "$manifest" "$work/manifest.saved"
fi
restore() {
    if [ -e "$work/manifest.saved" ]; then
        cp -p "$work/manifest.saved" "$manifest"
    else
        rm -f "$manifest"
    fi
    rm -rf "$work"
}
trap restore EXIT

unset DESTDIR
case $case in
plain)
    prefix=$work/prefix
    top=$prefix
    ;;
quoted)
    prefix="$work/pgm movie \$HOME 100%"
    top=$prefix
    ;;
staged)
    prefix=/opt/pgmmovie-test
    export DESTDIR=$work/stage
    top=$DESTDIR
    ;;
package)
    prefix=/usr
    export DESTDIR=$work/stage
    top=$DESTDIR
    ;;
*)
    echo "unknown case $case"
    exit 2
    ;;
esac
root=${DESTDIR:-}$prefix

if ! cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
    cat "$work/install.log"
    bad "cmake --install failed"
    exit 1
fi
cp "$manifest" "$work/manifest.new"

# Exactly these files, and nothing anywhere else under the top folder (for a staged install, nothing
# outside the prefix inside DESTDIR).
sizes=(16 24 32 48 64 128 256)
expected=("$share/applications/$app_id.desktop" "$share/metainfo/$app_id.metainfo.xml"
    "$share/icons/hicolor/scalable/apps/pgmmovie.svg"
    "$share/doc/pgmmovie/copyright" "$share/doc/pgmmovie/changelog.gz")
for s in "${sizes[@]}"; do
    expected+=("$share/icons/hicolor/${s}x${s}/apps/pgmmovie.png")
done
for p in "${programs[@]}"; do
    expected+=("$bindir/$p" "$mandir/man1/$p.1.gz")
done
# Paths are compared relative to the top folder, so that no character of the prefix matters.
sub=${root#"$top"}
sub=${sub#/}
sub=${sub:+$sub/}
printf '%s\n' "${expected[@]/#/$sub}" | sort >"$work/expected"
find "$top" -not -type d -printf '%P\n' | sort >"$work/found.all"
cp "$work/found.all" "$work/found"
# A build configured with TV_INSTALL_DEVEL also installs the framework's headers and libraries.
if [ "${TV_INSTALL_DEVEL:-OFF}" = "ON" ]; then
    grep -q "^${sub}include/pgmmovie/.*\\.h\$" "$work/found.all" || bad "TV_INSTALL_DEVEL installed no headers"
    grep -v -e "^${sub}include/pgmmovie/.*\\.h\$" -e "^${sub}lib/libtv_[a-z0-9_]*\\.a\$" \
        "$work/found.all" >"$work/found" || true
fi
if ! diff -u "$work/expected" "$work/found" >"$work/files.diff"; then
    cat "$work/files.diff"
    bad "installed files differ from the expected set (- missing, + unexpected)"
fi

# The manifest, which the uninstall reads, lists every installed file by its final path (without
# DESTDIR).
while IFS= read -r line || [ -n "$line" ]; do
    case $line in
    "$prefix"/*) printf '%s\n' "$sub${line#"$prefix"/}" ;;
    *) printf 'outside the prefix: %s\n' "$line" ;;
    esac
done <"$work/manifest.new" | sort >"$work/manifest.rel"
if ! diff -u "$work/found.all" "$work/manifest.rel" >"$work/manifest.diff"; then
    cat "$work/manifest.diff"
    bad "install_manifest.txt does not list exactly the installed files (- unlisted, + listed)"
fi

# The desktop entry.
entry=$root/$share/applications/$app_id.desktop
if [ -f "$entry" ]; then
    if ! out=$(desktop-file-validate "$entry" 2>&1) || [ -n "$out" ]; then
        echo "$out"
        bad "desktop-file-validate complains about the entry"
    fi
    key() { sed -n "s/^$1=//p" "$entry"; }
    [ "$(key Name)" = "PGM Movie" ] || bad "Name is '$(key Name)'"
    [ "$(key Icon)" = "pgmmovie" ] || bad "Icon is '$(key Icon)', not the themed icon installed"
    [ "$(key Type)" = "Application" ] || bad "Type is '$(key Type)'"
    case ";$(key Categories)" in
    *";Graphics;"*";Viewer;"*) ;;
    *) bad "Categories '$(key Categories)' do not file it as a graphics viewer" ;;
    esac
    # File managers offer the viewer for PGM files, and hand it the one file opened. The type has
    # two spellings in use (shared-mime-info's and an older one some desktops still send), and the
    # entry declares both.
    [ "$(key MimeType)" = "image/x-portable-graymap;image/x-portable-greymap;" ] ||
        bad "MimeType is '$(key MimeType)'"
    # What xdg-open asks: in a private XDG setup that knows only this prefix's entries, the viewer
    # is the application for both spellings once the desktop's cache is made.
    if command -v xdg-mime >/dev/null && command -v update-desktop-database >/dev/null; then
        xdg=$work/xdg
        mkdir -p "$xdg/config" "$xdg/data/applications"
        cp "$entry" "$xdg/data/applications/"
        update-desktop-database "$xdg/data/applications"
        for type in image/x-portable-graymap image/x-portable-greymap; do
            handler=$(env -i PATH="$PATH" HOME="$xdg" XDG_CONFIG_HOME="$xdg/config" \
                XDG_DATA_HOME="$xdg/data" XDG_DATA_DIRS="$xdg/data" \
                xdg-mime query default "$type" 2>/dev/null || true)
            [ "$handler" = "$app_id.desktop" ] || bad "xdg-mime gives '$handler' for $type"
        done
    else
        bad "xdg-mime or update-desktop-database is missing"
    fi
    exec_line=$(key Exec)
    [ "${exec_line% %f}" != "$exec_line" ] || bad "Exec '$exec_line' does not end in the file's %f"
    # Undo the two escaping levels of Exec (string value, then command line) and the %% of field
    # codes; what is left before %f must be the one argument naming the installed binary, not its
    # DESTDIR copy.
    exec_arg=$(printf '%s\n' "${exec_line% %f}" | perl -ne '
        chomp;
        s/\\([sntr\\])/$1 eq "s" ? " " : $1 eq "n" ? "\n" : $1 eq "t" ? "\t" : $1 eq "r" ? "\r" : "\\"/ge;
        (my $t = $_) =~ s/%%//g;
        if ($t =~ /%/) { print "FIELD-CODE:$_"; exit }
        s/%%/%/g;
        if (/^"((?:[^"\\]|\\["`\$\\])*)"$/) { ($_ = $1) =~ s/\\(["`\$\\])/$1/g }
        elsif (/[ \t\n"\x27\\><~|&;\$*?#()`]/) { print "UNQUOTED:$_"; exit }
        print')
    [ "$exec_arg" = "$prefix/$bindir/pgmmovie" ] ||
        bad "Exec '$(key Exec)' reads as '$exec_arg', not '$prefix/$bindir/pgmmovie'"
    tryexec=$(key TryExec | sed 's/\\\\/\\/g')
    [ "$tryexec" = "$prefix/$bindir/pgmmovie" ] || bad "TryExec is '$tryexec'"
fi

# Each PNG is a PNG of the size its folder says (width and height from the IHDR chunk); the SVG is
# one that renders.
png_dim() { od -An -tu1 -j "$2" -N4 "$1" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}'; }
for s in "${sizes[@]}"; do
    png=$root/$share/icons/hicolor/${s}x${s}/apps/pgmmovie.png
    [ -f "$png" ] || continue
    sig=$(od -An -tx1 -N8 "$png" | tr -d ' \n')
    [ "$sig" = "89504e470d0a1a0a" ] || bad "$png is not a PNG"
    [ "$(png_dim "$png" 16)x$(png_dim "$png" 20)" = "${s}x${s}" ] ||
        bad "$png is $(png_dim "$png" 16)x$(png_dim "$png" 20), not ${s}x${s}"
done
svg=$root/$share/icons/hicolor/scalable/apps/pgmmovie.svg
if [ -f "$svg" ] && ! rsvg-convert --width=8 --height=8 --output="$work/svg.png" "$svg" 2>"$work/svg.log"; then
    cat "$work/svg.log"
    bad "the scalable icon does not render"
fi

# The AppStream metadata validates and belongs to the entry installed beside it (software centres
# join the two by the id); its newest release is the programs' version.
meta=$root/$share/metainfo/$app_id.metainfo.xml
if [ -f "$meta" ]; then
    if ! appstreamcli validate --no-net "$meta" >"$work/appstream.log" 2>&1; then
        cat "$work/appstream.log"
        bad "appstreamcli validate fails on $meta"
    fi
    grep -qF "<id>$app_id</id>" "$meta" || bad "the metadata's id is not $app_id"
    grep -qF "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$meta" ||
        bad "the metadata does not launch $app_id.desktop"
    for type in image/x-portable-graymap image/x-portable-greymap; do
        grep -qF "<mediatype>$type</mediatype>" "$meta" ||
            bad "the metadata does not say that the viewer opens $type files"
    done
    release=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$meta" | head -n 1)
    [ "$release" = "${TV_VERSION:-}" ] || bad "the metadata's newest release is '$release', not ${TV_VERSION:-}"
fi
changelog=$root/$share/doc/pgmmovie/changelog.gz
if [ -f "$changelog" ]; then
    top_version=$(zcat "$changelog" | sed -n '1s/^pgmmovie (\([^)]*\)).*/\1/p')
    [ "$top_version" = "${TV_VERSION:-}" ] || bad "the changelog's newest entry is '$top_version', not ${TV_VERSION:-}"
fi

# Each program's manual page renders without a warning, with groff's and with man's checks.
for p in "${programs[@]}"; do
    page=$root/$mandir/man1/$p.1.gz
    [ -f "$page" ] || continue
    if ! zcat "$page" | groff -ww -man -z 2>"$work/groff.log" || [ -s "$work/groff.log" ]; then
        cat "$work/groff.log"
        bad "groff warns about $page"
    fi
    if ! LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>"$work/man.log" >"$work/man.txt" ||
        [ -s "$work/man.log" ]; then
        cat "$work/man.log"
        bad "man warns about $page"
    fi
    grep -q -- "--version" "$work/man.txt" || bad "$page does not describe --version"
done

# The programs run from the prefix: executable, every library found, no search path into the build.
for p in "${programs[@]}"; do
    bin=$root/$bindir/$p
    [ -f "$bin" ] || continue
    [ -x "$bin" ] || bad "$bin is not executable"
    if ldd "$bin" | grep -q 'not found'; then
        ldd "$bin" | grep 'not found'
        bad "$bin needs libraries that are not found"
    fi
    if readelf -d "$bin" | grep -E 'R(UN)?PATH' | grep -qF "$(cd "$build" && pwd -P)"; then
        bad "$bin still searches the build tree for libraries"
    fi
    # It answers --version from where it was put, with no display to be had.
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$bin" --version 2>&1) || bad "$bin --version failed"
    [ "$out" = "$p ${TV_VERSION:-}" ] || bad "$bin --version says '$out'"
done

# The Debian package, built by CPack from the same tree, holds exactly the files just staged under
# /usr, owned by root with the usual modes, with its control fields, the dependencies that
# dpkg-shlibdeps found and the Wayland platform plugin recommended; lintian finds no error in it
# and no missing hardening.
if [ "$case" = package ]; then
    if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/pkg" >"$work/cpack.log" 2>&1; then
        cat "$work/cpack.log"
        bad "cpack -G DEB failed"
        exit 1
    fi
    deb=$work/pkg/pgmmovie_${TV_VERSION:-}_$(dpkg --print-architecture).deb
    if [ ! -f "$deb" ]; then
        ls "$work/pkg"
        bad "cpack made no $(basename "$deb")"
        exit 1
    fi
    dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -n 's|^\./||; /[^/]$/p' | sort >"$work/package.files"
    if ! diff -u "$work/found" "$work/package.files" >"$work/package.diff"; then
        cat "$work/package.diff"
        bad "the package's files differ from those of cmake --install (- missing, + unexpected)"
    fi
    dpkg-deb -c "$deb" | awk -v bin="./usr/$bindir/" '
        $2 != "root/root" { print "not root/root: " $0 }
        /^d/ && $1 != "drwxr-xr-x" { print "folder mode: " $0 }
        /^-/ && index($6, bin) == 1 && $1 != "-rwxr-xr-x" { print "program mode: " $0 }
        /^-/ && index($6, bin) != 1 && $1 != "-rw-r--r--" { print "file mode: " $0 }
        /^[^d-]/ { print "neither file nor folder: " $0 }' >"$work/modes"
    [ ! -s "$work/modes" ] || { cat "$work/modes"; bad "the package's owners or modes are not the usual ones"; }
    # The data files are the installed ones byte for byte (CPack strips the programs only).
    dpkg-deb -x "$deb" "$work/unpacked"
    while IFS= read -r f; do
        case $f in "usr/$bindir/"*) continue ;; esac
        cmp -s "$top/$f" "$work/unpacked/$f" || bad "the package's $f differs from the installed one"
    done <"$work/package.files"
    field() { dpkg-deb -f "$deb" "$1"; }
    [ "$(field Package)" = pgmmovie ] || bad "Package is '$(field Package)'"
    [ "$(field Version)" = "${TV_VERSION:-}" ] || bad "Version is '$(field Version)'"
    [ "$(field Section)" = graphics ] || bad "Section is '$(field Section)'"
    [[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || bad "Maintainer is '$(field Maintainer)'"
    for dep in libc6 libqt6widgets6 libqt6gui6 libqt6core6; do
        [[ ", $(field Depends)," =~ ,\ $dep[\ ,] ]] || bad "Depends '$(field Depends)' lacks $dep"
    done
    [ "$(field Recommends)" = qt6-wayland ] || bad "Recommends is '$(field Recommends)'"
    if ! lintian --fail-on error --display-info "$deb" >"$work/lintian.log" 2>&1; then
        cat "$work/lintian.log"
        bad "lintian finds errors in the package"
    fi
    # Built with the hardening Debian asks of a package: lintian says nothing of it, not even as
    # information. Only an optimized build with TV_HARDENING has it all (TV_HARDENED=1).
    if [ "${TV_HARDENED:-0}" = 1 ] &&
        grep -E ' hardening-[a-z-]+' "$work/lintian.log" >"$work/hardening.log"; then
        cat "$work/hardening.log"
        bad "lintian finds the programs built without some of Debian's hardening"
    fi
    if ! appstreamcli validate-tree --no-net "$work/unpacked" >"$work/tree.log" 2>&1; then
        cat "$work/tree.log"
        bad "appstreamcli validate-tree fails on the unpacked package"
    fi
fi

# The documented uninstall removes every installed file (the manifest lists final paths, so this
# applies to an install without DESTDIR).
if [ -z "${DESTDIR:-}" ]; then
    xargs -d '\n' rm -f -- <"$work/manifest.new"
    left=$(find "$top" -not -type d)
    [ -z "$left" ] || bad "files left after uninstalling from the manifest: $left"
fi

if [ "$fail" -ne 0 ]; then
    echo "install log:"
    cat "$work/install.log"
    exit 1
fi
echo "ok: $case install under '$prefix' (${#programs[@]} program(s): ${programs[*]:-none})"
