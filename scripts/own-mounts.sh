# Sourced first by a script that mounts a virtual reader: runs the script
# again in a mount namespace of its own, so that its reader is seen by its
# own programs alone (a user's window or another suite beside it never
# meets it), with every other virtual reader detached from that namespace
# (its programs never meet theirs). Mounting needs root, as for the suites.
if [ "${DERORUV_OWN_MOUNTS:-}" != 1 ]; then
  command -v unshare >/dev/null || { echo "$0: unshare is missing (util-linux)" >&2; exit 1; }
  DERORUV_OWN_MOUNTS=1 exec unshare --mount --propagation private -- bash "$0" "$@"
fi
# A script this one starts makes a namespace of its own again.
unset DERORUV_OWN_MOUNTS
# The last mounted first, so that a nested mount goes before its parent.
# Mount points are written with octal escapes (\040 for a space).
while IFS= read -r point; do
  umount -l "$(printf '%b' "$point")" ||
    { echo "$0: could not detach the virtual reader at $point" >&2; exit 1; }
done < <(awk '{ for (i = 7; i < NF; i++) if ($i == "-") { if ($(i + 1) == "fuse.wsc-virtual-reader") print $5; break } }' /proc/self/mountinfo | tac)
