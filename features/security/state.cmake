# The encryption state holder the screens share.
target_sources(tessaly_features_security PRIVATE
  models/e2ee_state.cpp models/e2ee_state.h
  providers/e2ee_provider.cpp providers/e2ee_provider.h)
