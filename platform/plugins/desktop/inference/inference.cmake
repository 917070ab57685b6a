# The model runtime over OpenCV's DNN module: built into a module that the
# plug-in loads when the first model is opened. Nothing else links OpenCV.
find_package(OpenCV 4.6 REQUIRED COMPONENTS core dnn)

add_library(tessaly_inference_engine MODULE
  desktop/inference/engine_module.cpp
  desktop/inference/opencv_inference.cpp desktop/inference/opencv_inference.h
  desktop/inference_engine_module.h)
tessaly_target_defaults(tessaly_inference_engine)
target_include_directories(tessaly_inference_engine SYSTEM PRIVATE ${OpenCV_INCLUDE_DIRS})
target_link_libraries(tessaly_inference_engine PRIVATE tessaly_plugins opencv_core opencv_dnn)
# Beside the executable, which finds it there.
set_target_properties(tessaly_inference_engine PROPERTIES
  PREFIX "" DEFINE_SYMBOL "" BUILD_RPATH "\$ORIGIN" INSTALL_RPATH "\$ORIGIN")
