# What the post composer and the post editor attach and upload.

tessaly_add_test(features_social_post_attachments_tests GUI
  SOURCES
    # Picked, pasted and dropped files split into media and documents, files
    # over the limit refused unread, failed selections, the two video tests,
    # the five-minute video and the upload names; a surface's zone and
    # intake wired in QML.
    social/post_attachment_intake_test.cpp
    social/post_attachment_intake_view_test.cpp
  LIBS app tessaly_features_social tessaly_test_qml tessaly_test_process Qt6::Test)

tessaly_add_test(features_social_post_attachments_devserver_tests GUI
  SOURCES
    # The uploads one after another over our session on the devserver, read
    # back over HTTP; a file grown over the limit, a server taking less than it
    # announces, one that names no limit or fails to, and a connection lost
    # during an upload.
    social/post_attachment_uploads_devserver_test.cpp
    ../core/social/social_devserver_fixture.h
  LIBS app tessaly_features_social tessaly_test_homeserver tessaly_core_rooms tessaly_test_matrix_clients
       tessaly_test_nio_peer tessaly_core_providers Qt6::Test
  LABELS integration)
add_dependencies(features_social_post_attachments_devserver_tests devserver)
