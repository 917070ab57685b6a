# The feed's sheets: the social directory, the create-page sheet and the
# story studio.
