# The feed screen: app bar, opt-in banner, quick composer, stories bar and
# viewer, filter and sort chips, the pages and groups strips, the post list,
# and the saved posts screen.

