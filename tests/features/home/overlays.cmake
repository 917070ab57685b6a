# Tests of the update prompt and the connection status banner.
