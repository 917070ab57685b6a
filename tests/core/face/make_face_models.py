#!/usr/bin/python3
"""Writes three tiny stand-ins for the face models into the folder given.

detector: "input" [1,3,640,640] -> cls_/obj_/bbox_/kps_ of strides 8, 16, 32,
  constant but for a zero-weighted pass over the image: a large face at
  stride-32 cell (5, 5) and a small one at stride-8 cell (60, 60).
recogniser: "data" [1,3,112,112] -> "fc1" [1,128] = W . channel means + b,
  with W[i][c] = ((7i + 3c) % 11) - 5 and b[i] = (i % 5) - 2.
anti-spoofing: "data" [1,3,80,80] -> "scores" [1,3] = (0, (plane 0 - plane 2) / 10, 0)
  of the channel means.
"""
import math
import sys

import numpy as np
import onnx
from onnx import TensorProto, helper, numpy_helper

OPSET = [helper.make_opsetid("", 11)]


def const(name, array):
    return numpy_helper.from_array(np.asarray(array, dtype=np.float32), name)


def save(graph, path):
    model = helper.make_model(graph, opset_imports=OPSET, producer_name="face-test")
    model.ir_version = 6
    onnx.checker.check_model(model)
    onnx.save(model, path)


def detector_values():
    values = {}
    for stride, channels in ((8, None), (16, None), (32, None)):
        cells = 640 // stride
        n = cells * cells
        values[stride] = {
            "cls": np.zeros((n, 1)), "obj": np.zeros((n, 1)),
            "bbox": np.zeros((n, 4)), "kps": np.zeros((n, 10)),
        }
    big = 5 * 20 + 5
    v = values[32]
    v["cls"][big] = v["obj"][big] = 0.9
    v["bbox"][big] = [0.5, 0.5, math.log(4), math.log(4)]
    # Eyes, nose and mouth corners inside the 128-pixel box around (176, 176).
    points = [(146, 160), (206, 160), (176, 180), (150, 205), (202, 205)]
    v["kps"][big] = [p / 32 - 5 for point in points for p in point]
    small = 60 * 80 + 60
    v = values[8]
    v["cls"][small] = v["obj"][small] = 0.8
    v["bbox"][small] = [0.5, 0.5, 0, 0]
    v["kps"][small] = [0.5] * 10
    return values


def detector(path):
    nodes, inits, outputs = [], [], []
    for stride, fields in detector_values().items():
        cells = 640 // stride
        for field, table in fields.items():
            channels = table.shape[1]
            name = f"{field}_{stride}"
            inits.append(const(f"{name}_w", np.zeros((channels, 3, stride, stride))))
            inits.append(const(f"{name}_b", np.zeros(channels)))
            grid = table.T.reshape(1, channels, cells, cells)
            inits.append(const(f"{name}_grid", grid))
            inits.append(numpy_helper.from_array(np.array([1, channels, cells * cells], dtype=np.int64), f"{name}_shape"))
            nodes.append(helper.make_node("Conv", ["input", f"{name}_w", f"{name}_b"], [f"{name}_zero"],
                                          kernel_shape=[stride, stride], strides=[stride, stride]))
            nodes.append(helper.make_node("Add", [f"{name}_zero", f"{name}_grid"], [f"{name}_sum"]))
            nodes.append(helper.make_node("Reshape", [f"{name}_sum", f"{name}_shape"], [f"{name}_flat"]))
            nodes.append(helper.make_node("Transpose", [f"{name}_flat"], [name], perm=[0, 2, 1]))
            outputs.append(helper.make_tensor_value_info(name, TensorProto.FLOAT, [1, cells * cells, channels]))
    graph = helper.make_graph(nodes, "detector",
                              [helper.make_tensor_value_info("input", TensorProto.FLOAT, [1, 3, 640, 640])],
                              outputs, inits)
    save(graph, path)


def means_then_gemm(path, side, weights, bias, output, name):
    nodes = [
        helper.make_node("GlobalAveragePool", ["data"], ["pooled"]),
        helper.make_node("Flatten", ["pooled"], ["means"], axis=1),
        helper.make_node("Gemm", ["means", "w", "b"], [output], transB=1),
    ]
    graph = helper.make_graph(nodes, name,
                              [helper.make_tensor_value_info("data", TensorProto.FLOAT, [1, 3, side, side])],
                              [helper.make_tensor_value_info(output, TensorProto.FLOAT, [1, len(bias)])],
                              [const("w", weights), const("b", bias)])
    save(graph, path)


def main(folder):
    detector(f"{folder}/face_detection_yunet_2023mar.onnx")
    weights = [[((7 * i + 3 * c) % 11) - 5 for c in range(3)] for i in range(128)]
    bias = [(i % 5) - 2 for i in range(128)]
    means_then_gemm(f"{folder}/face_recognition_sface_2021dec_int8.onnx", 112, weights, bias, "fc1", "recogniser")
    means_then_gemm(f"{folder}/minifasnet_v2.onnx", 80, [[0, 0, 0], [0.1, 0, -0.1], [0, 0, 0]], [0, 0, 0],
                    "scores", "antispoofing")


if __name__ == "__main__":
    main(sys.argv[1])
