// The record's bytes, as the page carries them: standard base64 in two data blocks, the
// record's first part before the page's script and the rest after it.

// Decodes base64 into bytes, after `before` when given (the record's first part). atob
// does the work in native code (and passes over white space); its binary string is copied
// into a Uint8Array in one pass, which takes a few milliseconds even for 10 MB.
export function bytesFromBase64(text, before = null) {
  const binary = atob(text);
  const at = before ? before.length : 0;
  const bytes = new Uint8Array(at + binary.length);
  if (before) bytes.set(before);
  for (let i = 0; i < binary.length; i++) bytes[at + i] = binary.charCodeAt(i);
  return bytes;
}
