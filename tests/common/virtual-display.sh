# A virtual display for the end-to-end scripts. Source it, then:
#
#   on_virtual_display WIDTHxHEIGHTxDEPTH COMMAND...
#
# runs COMMAND on an Xvfb server of its own. xvfb-run starts from a random display number, so that
# parallel runs rarely try the same ones (it takes the next free one when a number is taken). The
# server never resets: an X server resets whenever its last client leaves and refuses connections
# meanwhile, and a program or xdotool connecting at that moment (a busy machine makes the moment
# long) would take the display for missing.
on_virtual_display() {
  local screen=$1
  shift
  xvfb-run -a -n $((100 + RANDOM % 400)) -s "-screen 0 $screen -noreset" "$@"
}
