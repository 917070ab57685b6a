tessaly_add_test(features_ai_tag_suggestions_gui_tests GUI
  SOURCES
    # Labels of recognised colleagues from their member records.
    ai/face_member_rooms_fake.h
    ai/face_user_label_test.cpp
    # The screen over a fake directory room and a face engine the test places.
    ai/tag_suggestions_fixture.h
    ai/tag_suggestions_view_test.cpp
    ../core/face/face_tag_fakes.h
    ../core/stores/encrypted_store_fixture.h
  LIBS app tessaly_test_qml tessaly_features_ai Qt6::Test)
