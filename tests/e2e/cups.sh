# A private print system for end-to-end tests (sourced): its own cupsd, with
# its own configuration, spool and logs in a temporary folder, listening only
# on a socket in that folder, and one cups-pdf queue writing PDF files into
# it.  CUPS_SERVER points every CUPS client started from here (lpstat,
# lpadmin, orvex through libcups) at it, so the machine's own print system,
# running or not, is never asked or changed.
#
# The cups-pdf backend reads its settings from a fixed file,
# /etc/cups/cups-pdf.conf (or cups-pdf-NAME.conf beside it), and nothing
# else: no option and no environment variable moves it.  Its output folder
# can only be chosen there.  Rather than writing into /etc, cupsd runs in a
# mount namespace of its own in which a private folder is bound over
# /etc/cups; only cupsd and the filters and backends it starts see that
# folder, and it disappears with them.  That needs root (the backend itself
# must run as root: it is installed mode 0700 and changes the owner of the
# files it writes) and the right to make mount namespaces.
#
#   start_private_cups QUEUE   sets PRIVATE_CUPS (the folder), CUPS_SERVER,
#                              PRIVATE_CUPS_OUT (where the PDF files land);
#                              returns 1 with PRIVATE_CUPS_WHY set when the
#                              print system cannot start here
#   stop_private_cups          ends cupsd and removes the folder

PRIVATE_CUPS=
PRIVATE_CUPS_PID=
PRIVATE_CUPS_WHY=

_cups_refuse() {
  PRIVATE_CUPS_WHY=$1
  return 1
}

start_private_cups() {
  local queue=$1 ppd tool
  for tool in cupsd lpadmin lpstat unshare mount gs; do
    command -v "$tool" >/dev/null 2>&1 || { _cups_refuse "$tool is not installed"; return 1; }
  done
  [ -x /usr/lib/cups/backend/cups-pdf ] || { _cups_refuse "the cups-pdf backend is not installed"; return 1; }
  ppd=$(ls /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd /usr/share/ppd/cups-pdf/*.ppd 2>/dev/null | head -1)
  [ -n "$ppd" ] || { _cups_refuse "no cups-pdf PPD file"; return 1; }
  [ "$(id -u)" = 0 ] || { _cups_refuse "the cups-pdf backend runs only as root, and this is not root"; return 1; }
  [ -d /etc/cups ] || { _cups_refuse "no /etc/cups to bind the private settings over"; return 1; }
  unshare --mount --propagation private true 2>/dev/null ||
    { _cups_refuse "no private mount namespace may be made here (needs CAP_SYS_ADMIN)"; return 1; }

  # Filters run as the lp user: every folder on the way must be open to it.
  PRIVATE_CUPS=$(mktemp -d /tmp/orvex-cups.XXXXXX) || { _cups_refuse "no temporary folder"; return 1; }
  chmod 755 "$PRIVATE_CUPS"
  local d=$PRIVATE_CUPS
  mkdir -p "$d/etc/ppd" "$d/spool/tmp" "$d/cache" "$d/state" "$d/log" "$d/out" "$d/anon" "$d/pdfspool" "$d/gstmp"
  chmod 755 "$d/etc" "$d/etc/ppd" "$d/cache" "$d/state" "$d/log"
  chmod 1777 "$d/spool/tmp" "$d/gstmp" "$d/out" "$d/anon"
  chmod 710 "$d/spool"
  chgrp lp "$d/spool" 2>/dev/null || true
  chmod 700 "$d/pdfspool"

  cat >"$d/etc/cups-files.conf" <<EOF
ServerRoot $d/etc
RequestRoot $d/spool
TempDir $d/spool/tmp
CacheDir $d/cache
StateDir $d/state
AccessLog $d/log/access_log
ErrorLog $d/log/error_log
PageLog $d/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
DocumentRoot /usr/share/cups/doc-root
User lp
Group lp
SystemGroup root
PeerCred on
FileDevice No
EOF
  cat >"$d/etc/cupsd.conf" <<EOF
LogLevel debug
Listen $d/cups.sock
Browsing No
WebInterface No
DefaultAuthType None
MaxJobs 0
PreserveJobHistory Yes
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
  # cups-pdf: output, spool and log inside the private folder.
  cat >"$d/etc/cups-pdf.conf" <<EOF
Out $d/out
AnonDirName $d/anon
Spool $d/pdfspool
GSTmp $d/gstmp
Log $d/log
LogType 7
UserUMask 0022
AnonUMask 0022
Grp root
EOF
  chmod 644 "$d/etc/"*.conf

  unshare --mount --propagation private \
    sh -c 'mount --bind "$1/etc" /etc/cups && exec cupsd -f -c "$1/etc/cupsd.conf" -s "$1/etc/cups-files.conf"' \
    cupsd "$d" >"$d/log/cupsd.out" 2>&1 &
  PRIVATE_CUPS_PID=$!
  export CUPS_SERVER=$d/cups.sock
  PRIVATE_CUPS_OUT=$d/out
  local i
  for i in $(seq 1 100); do
    [ -S "$d/cups.sock" ] && lpstat -r >/dev/null 2>&1 && break
    kill -0 "$PRIVATE_CUPS_PID" 2>/dev/null || break
    sleep 0.1
  done
  if ! lpstat -r 2>/dev/null | grep -q 'is running'; then
    _cups_refuse "the private cupsd did not start: $(tail -3 "$d/log/cupsd.out" "$d/log/error_log" 2>/dev/null | tr '\n' ' ')"
    return 1
  fi
  lpadmin -p "$queue" -E -v "cups-pdf:/" -P "$ppd" >"$d/log/lpadmin.out" 2>&1 &&
    lpadmin -d "$queue" >>"$d/log/lpadmin.out" 2>&1 ||
    { _cups_refuse "lpadmin could not add the cups-pdf queue: $(tr '\n' ' ' <"$d/log/lpadmin.out")"; return 1; }
  return 0
}

# Safe under `set -e`: a cupsd already gone is no failure.
stop_private_cups() {
  if [ -n "$PRIVATE_CUPS_PID" ]; then
    kill "$PRIVATE_CUPS_PID" 2>/dev/null || true
    local i
    for i in $(seq 1 50); do
      kill -0 "$PRIVATE_CUPS_PID" 2>/dev/null || break
      sleep 0.1
    done
    kill -9 "$PRIVATE_CUPS_PID" 2>/dev/null || true
    wait "$PRIVATE_CUPS_PID" 2>/dev/null || true
    PRIVATE_CUPS_PID=
  fi
  if [ -n "$PRIVATE_CUPS" ] && [ -d "$PRIVATE_CUPS" ]; then
    rm -rf "$PRIVATE_CUPS"
  fi
  PRIVATE_CUPS=
  return 0
}
