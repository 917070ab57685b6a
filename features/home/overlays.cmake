# The update prompt and the connection status banner.
