// The record's bytes, as the page carries them: standard base64 in a data block.

// Decodes base64 into bytes. atob does the work in native code (and passes over white
// space); its binary string is copied into a Uint8Array in one pass, which takes a few
// milliseconds even for 10 MB.
export function bytesFromBase64(text) {
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return bytes;
}
