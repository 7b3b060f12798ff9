#!/usr/bin/env bash
# pccheck driven by scripts: keys and mouse echoed and checked with expect,
# a text dump compared with the expected screen, screenshots of the three
# modes, and the exit statuses of scripted runs (the program's own, 2 after
# a failed check or a bad script, 3 when the script ends first).
set -u
source "$(dirname "$0")/lib/common.sh" "$@"
[ -x "$pccheck" ] || stop "no $pccheck"

# run SCRIPT-TEXT [OPTIONS...]: runs pccheck on the script, sets $status and $output.
run() {
  printf '%s\n' "$1" >"$work/script.txt"
  shift
  headless "$pccheck" "$work/script.txt" "$@"
}

# png_size FILE: "WIDTHxHEIGHT" from the PNG header.
png_size() {
  local w h
  w=$(od -An -tu1 -j16 -N4 "$1" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}')
  h=$(od -An -tu1 -j20 -N4 "$1" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}')
  echo "${w}x${h}"
}

run "# keys and the mouse, echoed on the status line
key a
expect Key 1E61
key Shift-Tab
expect Key 0F00
type Z
expect Key 2C5A
mouse 100 50
down left
wait 100
expect Mouse 100,50 buttons 1
up left
key F1
until \"Key 3B00   Mouse 100,50 buttons 0\" 500
dump screen.txt
screenshot text.png
key 2
screenshot cga.png
key 3
screenshot ega.png
key 1
wait 50"
[ "$status" -eq 3 ] || fail "a script that ends first gives status $status, not 3: $output"
case $output in *"the script ended while the program was still running"*) ;;
  *) fail "no word about the script's end: $output" ;;
esac

sed -e 's/ *$//' screen.txt >screen.trimmed
# Code FFh shows as a no-break space, written <A0> here.
sed -e 's/<A0>/\xc2\xa0/' >expected.txt <<'SCREEN'
               pccheck: the stand-in PC's screen, keys and mouse

 0x   ☺ ☻ ♥ ♦ ♣ ♠ • ◘ ○ ◙ ♂ ♀ ♪ ♫ ☼      0x 0 1 2 3 4 5 6 7 8 9 A B C D E F
 1x ► ◄ ↕ ‼ ¶ § ▬ ↨ ↑ ↓ → ← ∟ ↔ ▲ ▼      1x 0 1 2 3 4 5 6 7 8 9 A B C D E F
 2x   ! " # $ % & ' ( ) * + , - . /      2x 0 1 2 3 4 5 6 7 8 9 A B C D E F
 3x 0 1 2 3 4 5 6 7 8 9 : ; < = > ?      3x 0 1 2 3 4 5 6 7 8 9 A B C D E F
 4x @ A B C D E F G H I J K L M N O      4x 0 1 2 3 4 5 6 7 8 9 A B C D E F
 5x P Q R S T U V W X Y Z [ \ ] ^ _      5x 0 1 2 3 4 5 6 7 8 9 A B C D E F
 6x ` a b c d e f g h i j k l m n o      6x 0 1 2 3 4 5 6 7 8 9 A B C D E F
 7x p q r s t u v w x y z { | } ~ ⌂      7x 0 1 2 3 4 5 6 7 8 9 A B C D E F
 8x Ç ü é â ä à å ç ê ë è ï î ì Ä Å      8x 0 1 2 3 4 5 6 7 8 9 A B C D E F
 9x É æ Æ ô ö ò û ù ÿ Ö Ü ¢ £ ¥ ₧ ƒ      9x 0 1 2 3 4 5 6 7 8 9 A B C D E F
 Ax á í ó ú ñ Ñ ª º ¿ ⌐ ¬ ½ ¼ ¡ « »      Ax 0 1 2 3 4 5 6 7 8 9 A B C D E F
 Bx ░ ▒ ▓ │ ┤ ╡ ╢ ╖ ╕ ╣ ║ ╗ ╝ ╜ ╛ ┐      Bx 0 1 2 3 4 5 6 7 8 9 A B C D E F
 Cx └ ┴ ┬ ├ ─ ┼ ╞ ╟ ╚ ╔ ╩ ╦ ╠ ═ ╬ ╧      Cx 0 1 2 3 4 5 6 7 8 9 A B C D E F
 Dx ╨ ╤ ╥ ╙ ╘ ╒ ╓ ╫ ╪ ┘ ┌ █ ▄ ▌ ▐ ▀      Dx 0 1 2 3 4 5 6 7 8 9 A B C D E F
 Ex α ß Γ π Σ σ µ τ Φ Θ Ω δ ∞ φ ε ∩      Ex 0 1 2 3 4 5 6 7 8 9 A B C D E F
 Fx ≡ ± ≥ ≤ ⌠ ⌡ ÷ ≈ ° ∙ · √ ⁿ ² ■ <A0>      Fx 0 1 2 3 4 5 6 7 8 9 A B C D E F
    characters 00h-FFh                      attributes 00h-FFh

  1 text   2 CGA 640x200   3 EGA 640x200   S tone   F FM note   Esc end

  Key 3B00   Mouse 100,50 buttons 0


SCREEN
cmp -s screen.trimmed expected.txt || fail "the dump differs: $(diff expected.txt screen.trimmed | head -8)"
# The dump keeps trailing blanks: every row holds its 80 cells.
widths=$(while IFS= read -r line; do echo "${#line}"; done <screen.txt | sort -u)
[ "$widths" = "80" ] || fail "dump rows are not all 80 characters wide: $widths"

for shot in text:640x400 cga:640x200 ega:640x200; do
  name=${shot%%:*}
  if [ ! -s "$name.png" ]; then
    fail "no screenshot $name.png"
    continue
  fi
  [ "$(head -c 8 "$name.png" | od -An -tx1 | tr -d ' ')" = "89504e470d0a1a0a" ] ||
    fail "$name.png is not a PNG"
  [ "$(png_size "$name.png")" = "${shot#*:}" ] ||
    fail "$name.png is $(png_size "$name.png"), not ${shot#*:}"
done

# A check that fails ends the run with status 2 and names the script line.
run "key x
expect Key 2D78
expect Key FFFF
key Esc"
[ "$status" -eq 2 ] || fail "a failed expect gives status $status, not 2"
case $output in *"script.txt:3: expect: \"Key FFFF\" is not on the screen"*) ;;
  *) fail "the failed expect is not reported by its line: $output" ;;
esac

run "until Never 200"
[ "$status" -eq 2 ] || fail "a failed until gives status $status, not 2"
case $output in *"script.txt:1: until: \"Never\" did not appear within 200 ms"*) ;;
  *) fail "the failed until is not reported by its line: $output" ;;
esac

# The program's own end gives its own status; the rest of the script is not needed.
run "key Esc
wait 1000
expect nothing of the kind" --wav sound.wav
[ "$status" -eq 0 ] || fail "Esc ends pccheck with status $status, not 0: $output"
[ "$(head -c 4 sound.wav)" = "RIFF" ] || fail "--wav wrote no WAV file"

# A script with a fault is refused before the program starts.
run "key a
key Ctrl-Hyper-A"
[ "$status" -eq 2 ] || fail "a bad script gives status $status, not 2"
[ "$output" = "$work/script.txt:2: unknown key \"Ctrl-Hyper-A\"" ] || fail "bad script message: $output"
headless "$pccheck" "$work/missing.txt"
[ "$status" -eq 2 ] || fail "a missing script gives status $status, not 2"

# Host options: bad ones give 64, --version and --help answer and end.
"$pccheck" --no-such-option >/dev/null 2>&1
[ $? -eq 64 ] || fail "a bad host option does not give status 64"
[ "$("$pccheck" --version)" = "pccheck 1.0" ] || fail "--version: $("$pccheck" --version)"
"$pccheck" --help | grep -q -- "--script FILE" || fail "--help does not list --script"

finish
