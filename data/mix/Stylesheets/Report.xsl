<?xml version="1.0" encoding="UTF-8"?>
<!-- The report page of a mix project: every input and result property with its caption, its
     values and its unit. Captions come from the string table ("urn:Application"), unit texts
     from the definitions ("urn:clsDefinitions"); the project's values are written as text only. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:app="urn:Application" xmlns:defs="urn:clsDefinitions" exclude-result-prefixes="app defs">
  <xsl:output method="html" encoding="UTF-8"/>
  <xsl:template match="/">
    <html>
      <head>
        <title><xsl:value-of select="app:sStringTable(50)"/></title>
        <link rel="stylesheet" type="text/css" href="styles.css"/>
      </head>
      <body class="normal">
        <h1><xsl:value-of select="app:sStringTable(50)"/></h1>
        <h2><xsl:value-of select="app:sStringTable(51)"/></h2>
        <xsl:call-template name="properties">
          <xsl:with-param name="rows" select="Project/Property[@iID &lt;= 6 or (@iID &gt;= 12 and @iID &lt;= 17) or (@iID &gt;= 33 and @iID &lt;= 35)]"/>
        </xsl:call-template>
        <h2><xsl:value-of select="app:sStringTable(52)"/></h2>
        <xsl:call-template name="properties">
          <xsl:with-param name="rows" select="Project/Property[(@iID &gt;= 7 and @iID &lt;= 11) or @iID = 18 or (@iID &gt;= 20 and @iID &lt;= 32) or @iID &gt;= 36]"/>
        </xsl:call-template>
      </body>
    </html>
  </xsl:template>

  <xsl:template name="properties">
    <xsl:param name="rows"/>
    <table class="report">
      <tr>
        <th><xsl:value-of select="app:sStringTable(53)"/></th>
        <th><xsl:value-of select="app:sStringTable(54)"/></th>
        <th><xsl:value-of select="app:sStringTable(55)"/></th>
      </tr>
      <xsl:for-each select="$rows">
        <tr>
          <td><xsl:value-of select="app:sStringTable(number(iStringID))"/></td>
          <td>
            <xsl:choose>
              <xsl:when test="ArrayElement/ArrayElement">
                <xsl:for-each select="ArrayElement">
                  <xsl:for-each select="ArrayElement">
                    <xsl:value-of select="."/>
                    <xsl:if test="position() != last()"><xsl:text>, </xsl:text></xsl:if>
                  </xsl:for-each>
                  <xsl:if test="position() != last()"><br/></xsl:if>
                </xsl:for-each>
              </xsl:when>
              <xsl:when test="ArrayElement">
                <xsl:for-each select="ArrayElement">
                  <xsl:value-of select="."/>
                  <xsl:if test="position() != last()"><xsl:text>, </xsl:text></xsl:if>
                </xsl:for-each>
              </xsl:when>
              <xsl:otherwise><xsl:value-of select="vValue"/></xsl:otherwise>
            </xsl:choose>
          </td>
          <td>
            <xsl:if test="iUnit"><xsl:value-of select="defs:sUnitText(number(iUnit))"/></xsl:if>
          </td>
        </tr>
      </xsl:for-each>
    </table>
  </xsl:template>
</xsl:stylesheet>
