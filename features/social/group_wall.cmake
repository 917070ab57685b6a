# The group and page wall with its members, invitations, about and settings
# sheets.
