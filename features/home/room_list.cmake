# The desktop room list pane, the mobile conversation list and their sort and filter controls.
