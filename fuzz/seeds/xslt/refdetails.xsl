<?xml version="1.0" encoding="UTF-8"?>
<!-- A details page: the record whose ID text equals the parameter, with two text parameters. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform" xmlns="http://www.w3.org/1999/xhtml">
  <xsl:output method="xml" encoding="UTF-8" omit-xml-declaration="yes" indent="no"/>
  <xsl:param name="miReferenceID"/>
  <xsl:param name="ms_Authors"/>
  <xsl:param name="ms_Categories"/>
  <xsl:template match="/">
    <html lang="en" xml:lang="en">
      <body>
        <xsl:for-each select="ovrefdb/tbl_References/Record[ID = $miReferenceID]">
          <xsl:if test="normalize-space(Title) != ''"><p><b>Title:</b><br/><xsl:value-of select="Title"/></p></xsl:if>
          <xsl:if test="normalize-space($ms_Authors) != ''"><p><b>Author(s):</b><br/><xsl:value-of select="$ms_Authors"/></p></xsl:if>
          <xsl:if test="normalize-space(Abstract) != ''"><p><b>Abstract:</b><br/><xsl:value-of select="Abstract"/></p></xsl:if>
          <xsl:if test="normalize-space($ms_Categories) != ''"><p><b>Categories:</b><br/><xsl:value-of select="$ms_Categories"/></p></xsl:if>
        </xsl:for-each>
      </body>
    </html>
  </xsl:template>
</xsl:stylesheet>
