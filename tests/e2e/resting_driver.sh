#!/usr/bin/env bash
# The headless driver with --rest, for run_script.sh: every end-to-end script
# also runs through the resting loop of the window build and must print the
# same. VIZO_RESTING_DRIVER names the driver.
exec "$VIZO_RESTING_DRIVER" --rest "$@"
