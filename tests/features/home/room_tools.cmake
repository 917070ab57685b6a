# Tests of the room options menu, the message search results and the pending room shell.
