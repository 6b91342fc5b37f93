// From @sabaki/sgf 3.4.7, src/helper.js (MIT License, Copyright (c) 2018-2020 Yichuan
// Shen; the licence is in LICENSE beside this file): the two helpers the board page uses,
// written as ES module exports, otherwise as they are.
const alpha = 'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ'

export function unescapeString(input) {
  let result = []
  let inBackslash = false

  input = input.replace(/\r/g, '')

  for (let i = 0; i < input.length; i++) {
    if (!inBackslash) {
      if (input[i] !== '\\') result.push(input[i])
      else if (input[i] === '\\') inBackslash = true
    } else {
      if (input[i] !== '\n') result.push(input[i])

      inBackslash = false
    }
  }

  return result.join('')
}

export function parseVertex(input) {
  if (input.length !== 2) return [-1, -1]
  return input.split('').map(x => alpha.indexOf(x))
}

export function parseCompressedVertices(input) {
  let colon = input.indexOf(':')
  if (colon < 0) return [parseVertex(input)]

  let [x1, y1] = parseVertex(input.slice(0, colon))
  let [x2, y2] = parseVertex(input.slice(colon + 1))
  let vertices = []

  for (let i = Math.min(x1, x2); i <= Math.max(x1, x2); i++) {
    for (let j = Math.min(y1, y2); j <= Math.max(y1, y2); j++) {
      vertices.push([i, j])
    }
  }

  return vertices
}
